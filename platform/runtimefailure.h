#pragma once
// The one exception type of both programs: a "runtime failure" of a component
// or helper, carrying the error number and description the callers show or
// test (as the forms runtime's error object did). Thrown by the serial-port
// and socket controls and the helpers; caught at event-handler boundaries,
// never allowed to leave a Qt slot.
#include <QString>
#include <stdexcept>

namespace platform {

class RuntimeFailure : public std::runtime_error {
public:
    explicit RuntimeFailure(const QString& description, int number = 0,
                            const QString& source = QString())
        : std::runtime_error(description.toStdString()),
          m_number(number), m_description(description), m_source(source)
    {
    }

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }

private:
    int m_number;
    QString m_description;
    QString m_source;
};

}  // namespace platform
