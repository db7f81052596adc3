/*
 * Holds a screen saver inhibit cookie over the session bus while playback runs. Update, called
 * repeatedly, asks for it once per stretch of playing and otherwise resets the X idle timer;
 * Release hands the cookie back.
 */
#include "KeepAwake.h"

#include "X11Window.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

namespace {
const char* const Service = "org.freedesktop.ScreenSaver";
const char* const Path = "/org/freedesktop/ScreenSaver";
const char* const Interface = "org.freedesktop.ScreenSaver";
// A service that hangs must not freeze the window for long.
constexpr int CallTimeoutMs = 1000;

QDBusMessage CallScreenSaver(const char* method, const QVariantList& args)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The empty message returned here is not a reply, so Update counts a missing bus as a refusal.
    if (!bus.isConnected())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    call.setArguments(args);
    return bus.call(call, QDBus::Block, CallTimeoutMs);
}
} // namespace

TKeepAwake::~TKeepAwake()
{
    Release();
}

void TKeepAwake::Update(bool playing, bool hasVideo)
{
    if (!playing) {
        Release();
        // Cleared so the next stretch of playing asks the service again.
        busRefused_ = false;
        return;
    }
    if (!cookie_ && !busRefused_) {
        const QDBusMessage reply = CallScreenSaver(
            "Inhibit", {QCoreApplication::applicationName(), QString::fromUtf8("미디어 재생 중")});
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            cookie_ = reply.arguments().constFirst().toUInt();
        else
            busRefused_ = true;
    }
    if (!cookie_ && hasVideo)
        ResetScreenSaverIdle();
}

void TKeepAwake::Release()
{
    if (!cookie_)
        return;
    CallScreenSaver("UnInhibit", {*cookie_});
    // The cookie is dropped whatever UnInhibit answers.
    cookie_.reset();
}
