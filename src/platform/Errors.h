#pragma once
// Errors that commands do not catch themselves: the application shows their
// message in its standard exception box and the command stops there.

#include <QString>

#include <stdexcept>

namespace platform {

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A text that should have been a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A position outside a text or a series.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace platform
