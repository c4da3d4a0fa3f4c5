/*
 * Builds the screen that asks for one salary and, on OK, writes it into every player of the player
 * file. When editing finishes, the box reformats any amount it can parse. Run parses the final
 * text again with ParseSalaryEntry before InitializePlayerSalaries writes it, so the stored figure
 * comes from that text and not from the reformatting.
 */
#include "season/ui/salaries_screen.h"

#include "program/session.h"
#include "program/ui/screen_context.h"
#include "season/salaries.h"
#include "season/transactions.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace kvl {

SalariesScreen::SalariesScreen(Session& session, PlayerFile& players, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("InitSalaries"),
                 QString::fromLatin1(InitializeSalariesTitle), parent),
      session_(session), players_(players), salary_(new QLineEdit(this)) {
    auto* note = new QLabel(QStringLiteral("Enter the salary every player in the NFL player file "
                                           "is to be given."),
                            this);
    note->setWordWrap(true);
    Body()->addWidget(note);
    salary_->setObjectName(QStringLiteral("txtSalary"));
    salary_->setText(QString::fromLatin1(DefaultSalaryEntry));
    salary_->setAlignment(Qt::AlignRight);
    SetHelpText(salary_, QStringLiteral("Enter the salary to give every NFL player"));
    // Shown "#,##0.00" once typed; a text that is not a number stays as it
    // is for OK to refuse.
    connect(salary_, &QLineEdit::editingFinished, this, [this] {
        const QString text = salary_->text();
        if (text.trimmed().isEmpty()) {
            return;
        }
        // ParseAmount's result is divided by CurrencyCent to get hundredths. The text is rewritten
        // only when that count fits an int32_t, so an amount too large to store keeps its typed
        // text.
        if (const std::optional<int64_t> amount = ParseAmount(text)) {
            const int64_t hundredths = *amount / CurrencyCent;
            if (hundredths >= std::numeric_limits<int32_t>::min() &&
                hundredths <= std::numeric_limits<int32_t>::max()) {
                salary_->setText(FormatSalaryEntry(int32_t(hundredths)));
            }
        }
    });
    salary_->setMaximumWidth(salary_->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 18);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("&Salary:"), salary_);
    Body()->addLayout(form);
    Body()->addStretch();
    AddOkCancel([this] { return Run(); }, true);
}

bool SalariesScreen::Run() {
    // A refused entry puts the focus back on the box so it can be corrected at once.
    const std::optional<int32_t> hundredths = ParseSalaryEntry(Prompts(), salary_->text());
    if (!hundredths) {
        salary_->setFocus();
        return false;
    }
    // has_value() turns the optional result of the write into OK's pass or fail.
    return InitializePlayerSalaries(Prompts(), session_.Errors(), players_, *hundredths)
        .has_value();
}

} // namespace kvl
