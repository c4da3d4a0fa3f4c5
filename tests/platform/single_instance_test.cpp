/*
 * Tests the single-instance channel, where the first copy to Listen on a name owns it and later
 * copies reach it through the static Send and Request calls. Each test builds a unique name from a
 * fresh UUID so that runs never meet a listener left by another test. The listener's replies and
 * signals are driven by the event loop, so the tests pump events through WaitFor while waiting.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QUuid>

#include <thread>

namespace kvl {
namespace {

// Pumps the event loop in 20 ms slices until the condition holds or the deadline passes (5000 ms
// unless given). The condition is checked once more at the end, so a result that lands just as the
// deadline expires still counts.
template <typename Condition>
bool WaitFor(Condition done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

TEST(SingleInstance, ASecondCopyReachesTheFirstAndStepsBack) {
    const QString name = QStringLiteral("kvl-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    QStringList received;
    QObject::connect(&first, &SingleInstance::MessageReceived,
                     [&received](const QString& m) { received << m; });

    SingleInstance second(name);
    // The name is already held by the first copy, so the second cannot listen and has to send
    // instead.
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(SingleInstance::Send(name, QStringLiteral("raise")));
    // Send reports success for this line, yet the expected list below holds only raise and close,
    // so the listener does not signal this unknown message.
    EXPECT_TRUE(SingleInstance::Send(name, QStringLiteral("format the disk")));
    EXPECT_TRUE(SingleInstance::Send(name, QStringLiteral("close")));
    // Waiting for two messages is enough because the unknown one is never counted.
    ASSERT_TRUE(WaitFor([&] { return received.size() >= 2; }));
    EXPECT_EQ(received, (QStringList{QStringLiteral("raise"), QStringLiteral("close")}));
}

TEST(SingleInstance, TheRunningCopyTellsItsFolderWhenRaised) {
    const QString name = QStringLiteral("kvl-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    // The reply is set before Listen, so the first request already gets it.
    first.SetReply(QStringLiteral("/home/commissioner/Korvella"));
    ASSERT_TRUE(first.Listen());
    int raised = 0;
    QObject::connect(&first, &SingleInstance::MessageReceived, [&raised] { ++raised; });
    // The reply comes from the first copy's event loop, so ask from a thread.
    std::optional<QString> reply;
    // Request blocks until it gets an answer, and the answer needs this thread's event loop, which
    // WaitFor pumps while the asker waits on its own thread.
    std::thread asker([&] { reply = SingleInstance::Request(name, QStringLiteral("raise")); });
    ASSERT_TRUE(WaitFor([&] { return raised == 1; }));
    asker.join();
    EXPECT_EQ(reply, std::optional<QString>(QStringLiteral("/home/commissioner/Korvella")));
    // Nobody listens on this name, so after the 200 ms timeout the request gives no value rather
    // than an empty string.
    EXPECT_EQ(SingleInstance::Request(name + QStringLiteral("-none"), QStringLiteral("raise"), 200),
              std::nullopt);
}

TEST(SingleInstance, APeerThatNeverEndsItsLineIsCutOff) {
    const QString name = QStringLiteral("kvl-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    QStringList received;
    QObject::connect(&first, &SingleInstance::MessageReceived,
                     [&received](const QString& m) { received << m; });
    QLocalSocket flood;
    flood.connectToServer(name);
    ASSERT_TRUE(flood.waitForConnected(2000));
    // 64 chunks of 64 KiB offer up to 4 MiB of one line with no end; the loop stops early once the
    // listener has cut the socket.
    const QByteArray chunk(64 * 1024, 'x');
    // The first copy drops the connection instead of buffering every byte.
    for (int i = 0; i < 64 && flood.state() == QLocalSocket::ConnectedState; ++i) {
        flood.write(chunk);
        flood.flush();
        // Each chunk gets up to 200 ms to drain before the next, so the listener actually sees the
        // bytes instead of the writer filling its own buffer.
        WaitFor([&] { return flood.bytesToWrite() == 0; }, 200);
    }
    EXPECT_TRUE(WaitFor([&] { return flood.state() == QLocalSocket::UnconnectedState; }));
    // A cut-off line is never delivered as a message.
    EXPECT_TRUE(received.isEmpty());
    // Others still reach it.
    EXPECT_TRUE(SingleInstance::Send(name, QStringLiteral("raise")));
    ASSERT_TRUE(WaitFor([&] { return !received.isEmpty(); }));
}

TEST(SingleInstance, NobodyAnswersWhenNoCopyRuns) {
    const QString name = QStringLiteral("kvl-test-") + QUuid::createUuid().toString(QUuid::Id128);
    // A short timeout keeps the test quick when no copy is running.
    EXPECT_FALSE(SingleInstance::Send(name, QStringLiteral("raise"), 200));
    SingleInstance only(name);
    // With no running copy the name is free, so this copy becomes the first.
    EXPECT_TRUE(only.Listen());
}

} // namespace
} // namespace kvl
