#pragma once
// The locale the program reads as the session's ("C", "de_DE") while the
// object lives.
#include <QLocale>
#include <QString>

namespace testkit {

class SessionLocale {
public:
    explicit SessionLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~SessionLocale() { QLocale::setDefault(saved_); }
    SessionLocale(const SessionLocale&) = delete;
    SessionLocale& operator=(const SessionLocale&) = delete;

private:
    QLocale saved_;
};

} // namespace testkit
