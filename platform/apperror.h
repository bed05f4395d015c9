#pragma once
// The one exception type of both programs: an error number, the source that
// raised it and a description, as the callers' error traps read them.
#include <QString>
#include <exception>
#include <string>

namespace platform {

class AppError : public std::exception {
public:
    AppError(qint32 number, QString source, QString description)
        : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
          m_what(QStringLiteral("%1 (%2): %3").arg(m_number).arg(m_source, m_description).toStdString())
    {}

    qint32 number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
    std::string m_what;
};

}  // namespace platform
