#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>

namespace kvl {
namespace {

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
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(SingleInstance::Send(name, QStringLiteral("raise")));
    EXPECT_TRUE(SingleInstance::Send(name, QStringLiteral("format the disk")));
    EXPECT_TRUE(SingleInstance::Send(name, QStringLiteral("close")));
    ASSERT_TRUE(WaitFor([&] { return received.size() >= 2; }));
    EXPECT_EQ(received, (QStringList{QStringLiteral("raise"), QStringLiteral("close")}));
}

TEST(SingleInstance, NobodyAnswersWhenNoCopyRuns) {
    const QString name = QStringLiteral("kvl-test-") + QUuid::createUuid().toString(QUuid::Id128);
    EXPECT_FALSE(SingleInstance::Send(name, QStringLiteral("raise"), 200));
    SingleInstance only(name);
    EXPECT_TRUE(only.Listen());
}

} // namespace
} // namespace kvl
