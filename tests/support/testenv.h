#pragma once
// Points the program folder, the per-user settings store, the registry store
// and the system's serial ports at test-owned places for the lifetime of the
// object.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    QString root() const { return m_dir.path(); }
    QString programFolder() const;
    QString settingsFolder() const;
    QString registryStoreFile() const;
    // Writes a file below the program folder and returns its path.
    QString writeProgramFile(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

// Fails (returns false) when a test run asks for a C library locale that
// the machine cannot switch to (PANELCAST_REQUIRE_LOCALE).
bool requiredLocaleAvailable();

}  // namespace testsupport
