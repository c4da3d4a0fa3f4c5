/*
 * Tests two prompters behind one message interface. The scripted one answers from an ordered list
 * of expected messages, matching each by text and title, and records every message and every
 * mismatch. The batch one answers questions from a fixed policy and prints each message to the
 * given stream as title, colon, text.
 */
#include "platform/batch_prompter.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace kvl {
namespace {

const Message kQuestion{QStringLiteral("Delete league?"),
                        QStringLiteral("Delete"),
                        MessageIcon::Question,
                        MessageButtons::YesNo,
                        Answer::No,
                        {}};

TEST(ScriptedPrompter, AnswersFromTheScriptAndRecordsEveryMessage) {
    test::ScriptedPrompter p;
    // Expect and ExpectInput return the prompter, so one statement scripts three steps that must
    // then occur in this order.
    p.Expect(QStringLiteral("Delete league?"), Answer::Yes, QStringLiteral("Delete"))
        .Expect(QStringLiteral("League deleted."))
        .ExpectInput(QStringLiteral("7"));
    EXPECT_EQ(p.Ask(kQuestion), Answer::Yes);
    p.Show(QStringLiteral("League deleted."), QStringLiteral("Delete"));
    EXPECT_EQ(p.Input({QStringLiteral("Week?"), QStringLiteral("Copy"), {}}),
              std::optional<QString>(QStringLiteral("7")));
    EXPECT_TRUE(p.Done()) << p.Failures().join(u'\n').toStdString();
    EXPECT_EQ(p.Texts(),
              (QStringList{QStringLiteral("Delete league?"), QStringLiteral("League deleted.")}));
    EXPECT_EQ(p.Messages()[0].DefaultButton, std::optional<Answer>(Answer::No));
}

TEST(ScriptedPrompter, ReportsMismatchesAndLeftovers) {
    test::ScriptedPrompter wrongText;
    wrongText.Expect(QStringLiteral("Delete league?"), Answer::Yes, QStringLiteral("Remove"));
    wrongText.Ask(kQuestion);
    EXPECT_EQ(wrongText.Failures().size(), 1); // the title differs

    test::ScriptedPrompter unexpected;
    // With nothing scripted, a question gets Cancel, and Done turns false because the message was
    // not expected.
    EXPECT_EQ(unexpected.Ask(kQuestion), Answer::Cancel);
    EXPECT_FALSE(unexpected.Done());

    test::ScriptedPrompter leftover;
    leftover.Expect(QStringLiteral("Never shown"));
    leftover.ExpectFile(QStringLiteral("/tmp/x"));
    // Scripted steps never reached also count as failures, one per step.
    EXPECT_EQ(leftover.Failures().size(), 2);
}

TEST(BatchPrompter, AnswersQuestionsFromItsFlag) {
    QString printed;
    QTextStream err(&printed);
    const Message okCancel{QStringLiteral("Overwrite?"),
                           QStringLiteral("Export"),
                           MessageIcon::Question,
                           MessageButtons::OkCancel,
                           {},
                           {}};

    BatchPrompter yes(BatchAnswerPolicy::Yes, err);
    EXPECT_EQ(yes.Ask(kQuestion), Answer::Yes);
    // The Yes policy picks the affirmative button of each set: Yes for yes/no, Ok for ok/cancel.
    EXPECT_EQ(yes.Ask(okCancel), Answer::Ok);

    BatchPrompter no(BatchAnswerPolicy::No, err);
    EXPECT_EQ(no.Ask(kQuestion), Answer::No);
    EXPECT_EQ(no.Ask(okCancel), Answer::Cancel);
    // Under No, an input box gets an empty string rather than its default x, and a file dialog
    // gets nothing.
    EXPECT_EQ(no.Input({QStringLiteral("Name?"), QStringLiteral("New"), QStringLiteral("x")}),
              std::optional<QString>(QString()));
    EXPECT_FALSE(no.OpenFile({}));

    // An input box asked again and again on the empty answer is stopped.
    const InputRequest position{QStringLiteral("Position?"), QStringLiteral("Load"), {}};
    // Asking the same input again and again with the empty answer must throw InputLoop before a
    // thousand asks, so a caller that retries on empty input cannot spin forever.
    EXPECT_THROW(
        {
            for (int i = 0; i < 1000; ++i) {
                no.Input(position);
            }
        },
        InputLoop);

    BatchPrompter unset(BatchAnswerPolicy::Unset, err);
    unset.Show(QStringLiteral("Done."), QStringLiteral("Import"));
    // With no policy set, a question throws instead of guessing, while Show still prints.
    EXPECT_THROW(unset.Ask(kQuestion), QuestionUnanswered);
    EXPECT_TRUE(printed.contains(QStringLiteral("Delete: Delete league?\n")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Import: Done.\n")));
}

} // namespace
} // namespace kvl
