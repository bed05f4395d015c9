#pragma once
// Table rows for tests that run under two locales: the locale's name is the
// first column of each row, the row's name starts with it.
#include <QString>
#include <QTest>

namespace testsupport {

// Adds the same row once for "en_US" and once for "de_DE".
template <typename... Args>
void rowInBothLocales(const char* name, Args... args)
{
    for (const char* locale : {"en_US", "de_DE"})
        ((QTest::addRow("%s %s", locale, name) << QString::fromLatin1(locale)) << ... << args);
}

}  // namespace testsupport
