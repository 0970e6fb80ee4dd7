#pragma once
// The offscreen platform writes "This plugin does not support
// propagateSizeHints()" for each window it shows: words about the platform,
// not about what is measured, that would bury a benchmark's table and
// verdict. Installed before the application is made, this drops exactly
// that line and hands every other message on as before.
#include <QString>
#include <QtGlobal>

namespace bench {

inline QtMessageHandler& previousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline void quietPlatformMessages()
{
    previousHandler() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context,
                                                  const QString& message) {
        if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
            return;
        if (QtMessageHandler previous = previousHandler())
            previous(type, context, message);
    });
}

} // namespace bench
