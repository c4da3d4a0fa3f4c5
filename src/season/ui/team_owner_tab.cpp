/*
 * Builds a tab that shows one team's owner details, its year-to-date figures and its past game
 * results week by week, all bound to the TeamRecord that Load hands in. Owner edits write straight
 * into the record and emit Changed. Result corrections go through Corrected, which also recounts
 * the year-to-date figures from the record and schedule. The display methods set loading_ while
 * they fill widgets, so handlers fired by toggled do not write the shown values back. Load must
 * run before any edit, because the tab stays disabled until it receives a record.
 */
#include "season/ui/team_owner_tab.h"

#include "league/league.h"
#include "platform/ui/full_screen.h"
#include "program/session.h"
#include "season/roster_display.h"
#include "season/rosters_lineups.h"
#include "season/ytd.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kvl {
namespace {

// The past result of one game: a click moves it on, a typed W, L or T sets
// it. Anything else typed is ignored.
class ResultBox : public QLabel {
public:
    // The click and any typed letter are handed back through the two callbacks. Strong focus lets
    // the box receive keys after a click or a Tab.
    ResultBox(std::function<void()> clicked, std::function<void(QChar)> typed, QWidget* parent)
        : QLabel(parent), clicked_(std::move(clicked)), typed_(std::move(typed)) {
        setFocusPolicy(Qt::StrongFocus);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
        // Leaves room for three W characters.
        setMinimumWidth(fontMetrics().horizontalAdvance(u'W') * 3);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Taking focus on a click lets a following W, L or T key press reach this box. Disabled
        // boxes and other mouse buttons fall through to QLabel.
        if (event->button() == Qt::LeftButton && isEnabled()) {
            setFocus(Qt::MouseFocusReason);
            clicked_();
            event->accept();
            return;
        }
        QLabel::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        QString text = event->text();
        // When a key press carries no text, a letter key's code stands in for it, since Qt::Key_A
        // to Qt::Key_Z equal the ASCII capitals.
        if (text.isEmpty() && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
            text = QChar(event->key());
        }
        // Only a single letter goes to the callback, which decides whether it is a result. Digits,
        // symbols and keys such as Tab go on to QLabel.
        if (text.size() == 1 && text[0].isLetter()) {
            typed_(text[0]);
            event->accept();
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    std::function<void()> clicked_;
    std::function<void(QChar)> typed_;
};

QLineEdit* NamedEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel* NamedLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

QList<QWidget*> TeamOwnerTab::GameControls::All() const {
    // The order matches the eight column headings of the results grid, so BuildResultsBox can
    // place each widget by its index.
    return {Caption, Opponent, Result, HighPoints, Points, PointsAgainst, PowerRating, Optimum};
}

TeamOwnerTab::TeamOwnerTab(Session&, League& league, FullScreen& screen, QWidget* parent)
    : QWidget(parent), league_(league), screen_(screen) {
    setObjectName(QStringLiteral("tabOwner"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildOwnerBox(), 3);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildYtdBox());
    right->addWidget(BuildResultsBox());
    right->addStretch();
    layout->addLayout(right, 2);
    // The tab stays disabled until Load gives it a record.
    setEnabled(false);
}

QWidget* TeamOwnerTab::BuildOwnerBox() {
    auto* box = new QGroupBox(QStringLiteral("Owner"), this);
    auto* form = new QFormLayout(box);
    // Each row binds an edit box to a QString member of TeamRecord through a pointer to member.
    // One loop builds all nine text fields, Load fills them through the same pointers, and the
    // handler writes back through them.
    struct Field {
        const char* Name;
        const char* Caption;
        int MaxLength;
        QString TeamRecord::*Member;
        const char* Help;
    };
    // Widths are those of the team record's fields.
    const Field fields[] = {
        {"txtTeamName", "Team Name:", 30, &TeamRecord::TeamName, "Enter the fantasy team's name"},
        {"txtOwnerName", "Owner:", 30, &TeamRecord::OwnerName, "Enter the owner's name"},
        {"txtAddress1", "Address:", 30, &TeamRecord::OwnerAddress1,
         "Enter the first line of the owner's address"},
        {"txtAddress2", "", 30, &TeamRecord::OwnerAddress2,
         "Enter the second line of the owner's address"},
        {"txtCityStateZip", "City/St/Zip:", 30, &TeamRecord::CityStateZip,
         "Enter the owner's city, state and zip code"},
        {"txtPhone", "Phone:", 20, &TeamRecord::Phone, "Enter the owner's phone number"},
        {"txtFax", "Fax:", 20, &TeamRecord::Fax, "Enter the owner's fax number"},
        {"txtComment1", "Comments:", 30, &TeamRecord::Comment1, "Enter any comments"},
        {"txtComment2", "", 30, &TeamRecord::Comment2, "Enter any comments"},
    };
    for (const Field& f : fields) {
        QLineEdit* edit = NamedEdit(box, QString::fromLatin1(f.Name), f.MaxLength);
        screen_.SetHelpText(edit, QString::fromLatin1(f.Help));
        form->addRow(QString::fromLatin1(f.Caption), edit);
        textFields_.append({edit, f.Member});
        // textEdited fires only when the user types, not on setText, so Load can fill these boxes
        // without loading_ and without writing back.
        connect(edit, &QLineEdit::textEdited, this, [this, member = f.Member](const QString& text) {
            if (record_) {
                record_->*member = text;
                Q_EMIT Changed();
            }
        });
    }

    email_ = NamedEdit(box, QStringLiteral("txtEmail"), 100);
    screen_.SetHelpText(email_, QStringLiteral("Enter the owner's e-mail address (separate "
                                               "several addresses with a ;)"));
    form->addRow(QStringLiteral("E-Mail:"), email_);
    connect(email_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (record_) {
            // The e-mail goes through SetEmail and is read back through Email(), not through a
            // plain member.
            record_->SetEmail(text);
            Q_EMIT Changed();
        }
    });

    // The password is never shown in clear, not even to the commissioner.
    password_ = NamedEdit(box, QStringLiteral("txtPassword"), 10);
    password_->setEchoMode(QLineEdit::Password);
    screen_.SetHelpText(password_, QStringLiteral("Enter the owner's password for submitting "
                                                  "lineups over the internet"));
    form->addRow(QStringLiteral("Lineup Password:"), password_);
    connect(password_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (record_) {
            record_->OwnerPassword = text;
            Q_EMIT Changed();
        }
    });

    emailSelected_ = new QCheckBox(QStringLiteral("Selected for e-mail by default"), box);
    emailSelected_->setObjectName(QStringLiteral("chkEmailSelected"));
    screen_.SetHelpText(emailSelected_, QStringLiteral("Check to select this team for e-mail "
                                                       "by default"));
    form->addRow(QString(), emailSelected_);
    // toggled also fires on setChecked, which is why this handler checks loading_ and the text
    // handlers do not.
    connect(emailSelected_, &QCheckBox::toggled, this, [this](bool on) {
        if (record_ && !loading_) {
            // Checked is stored as -1 and unchecked as 0; Load treats any non-zero value as
            // checked.
            record_->EmailSelected = on ? int16_t(-1) : int16_t(0);
            Q_EMIT Changed();
        }
    });

    division_ = NamedLabel(box, QStringLiteral("lblDivision"));
    divisionCaption_ = new QLabel(QStringLiteral("Division:"), box);
    // The caption is kept so ShowDivision can hide the whole row when the league has no divisions.
    form->addRow(divisionCaption_, division_);
    return box;
}

QWidget* TeamOwnerTab::BuildYtdBox() {
    auto* box = new QGroupBox(QStringLiteral("Year To Date"), this);
    auto* grid = new QGridLayout(box);
    // Each figure names the member of YtdFigures to show and the YtdRow rule that decides in
    // ShowYtd whether its row is visible.
    struct Figure {
        const char* Name;
        const char* Caption;
        int YtdFigures::*Member;
        YtdRow Row;
    };
    const Figure figures[] = {
        {"lblWins", "Wins:", &YtdFigures::Wins, YtdRow::HeadToHead},
        {"lblLosses", "Losses:", &YtdFigures::Losses, YtdRow::HeadToHead},
        {"lblTies", "Ties:", &YtdFigures::Ties, YtdRow::HeadToHead},
        {"lblDivWins", "Division Wins:", &YtdFigures::DivisionWins, YtdRow::Division},
        {"lblDivLosses", "Division Losses:", &YtdFigures::DivisionLosses, YtdRow::Division},
        {"lblDivTies", "Division Ties:", &YtdFigures::DivisionTies, YtdRow::Division},
        {"lblHighPoints", "High Point Weeks:", &YtdFigures::HighPointWeeks, YtdRow::Always},
        {"lblPointsScored", "Points Scored:", &YtdFigures::PointsScored, YtdRow::Always},
        {"lblPointsAgainst", "Points Against:", &YtdFigures::PointsAgainst, YtdRow::Always},
        {"lblPowerRating", "Power Rating:", &YtdFigures::PowerRating, YtdRow::Always},
        {"lblOptimum", "Optimum Points:", &YtdFigures::OptimumPoints, YtdRow::Always},
    };
    int row = 0;
    for (const Figure& f : figures) {
        auto* caption = new QLabel(QString::fromLatin1(f.Caption), box);
        QLabel* value = NamedLabel(box, QString::fromLatin1(f.Name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        // The caption and the value are both kept, so hiding a row leaves no stray caption.
        ytdLabels_.append({caption, value, f.Member, f.Row});
        ++row;
    }
    efficiency_ = NamedLabel(box, QStringLiteral("lblEfficiency"));
    // The efficiency text spans both columns under the last figure.
    grid->addWidget(efficiency_, row, 0, 1, 2);
    return box;
}

QWidget* TeamOwnerTab::BuildResultsBox() {
    resultsBox_ = new QGroupBox(QStringLiteral("Past Results"), this);
    auto* layout = new QVBoxLayout(resultsBox_);
    weekLabel_ = NamedLabel(resultsBox_, QStringLiteral("lblWeek"));
    weekScroll_ = new QScrollBar(Qt::Horizontal, resultsBox_);
    weekScroll_->setObjectName(QStringLiteral("scrlWeek"));
    // The range stays at one week until Load sets it from the last played week.
    weekScroll_->setRange(1, 1);
    screen_.SetHelpText(weekScroll_, QStringLiteral("Scroll to the week whose results to show"));
    // Scrolling only redisplays the chosen week of the current record.
    connect(weekScroll_, &QScrollBar::valueChanged, this, [this](int week) { ShowWeek(week); });
    auto* top = new QHBoxLayout;
    top->addWidget(weekLabel_);
    top->addWidget(weekScroll_, 1);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    const QString headings[] = {QString(),
                                QStringLiteral("Opponent"),
                                QStringLiteral("Result"),
                                QStringLiteral("High"),
                                QStringLiteral("Points"),
                                QStringLiteral("Against"),
                                QStringLiteral("Power"),
                                QStringLiteral("Optimum")};
    // There are eight headings, and the first is blank over the Game 1 and Game 2 captions.
    for (int c = 0; c < 8; ++c) {
        grid->addWidget(new QLabel(headings[c], resultsBox_), 0, c);
    }
    for (int g = 1; g <= 2; ++g) {
        games_[std::size_t(g - 1)] = BuildGameRow(g);
        // Row g of the grid holds game g, column by column in the order of All().
        const QList<QWidget*> row = games_[std::size_t(g - 1)].All();
        for (int c = 0; c < row.size(); ++c) {
            grid->addWidget(row[c], g, c);
        }
    }
    layout->addLayout(grid);
    return resultsBox_;
}

TeamOwnerTab::GameControls TeamOwnerTab::BuildGameRow(int game) {
    GameControls c;
    const QString n = QString::number(game);
    c.Caption = new QLabel(QStringLiteral("Game ") + n, resultsBox_);
    c.Opponent = NamedLabel(resultsBox_, QStringLiteral("lblOpponent") + n);
    // Both callbacks carry the game number, so each result box edits its own game of the shown
    // week.
    c.Result = new ResultBox([this, game] { CycleResult(game); },
                             [this, game](QChar key) { TypeResult(game, key); }, resultsBox_);
    c.Result->setObjectName(QStringLiteral("lblResult") + n);
    screen_.SetHelpText(c.Result, QStringLiteral("Click to change the result (W, L or T)"));
    c.HighPoints = new QCheckBox(resultsBox_);
    c.HighPoints->setObjectName(QStringLiteral("chkHighPoints") + n);
    screen_.SetHelpText(c.HighPoints, QStringLiteral("Checked when the team scored the week's "
                                                     "high points"));
    connect(c.HighPoints, &QCheckBox::toggled, this, [this, game](bool on) {
        if (GameResult* r = PastGame(game); r && !loading_) {
            // High points are kept as the text 1 or 0, and ShowWeek compares the trimmed text with
            // 1.
            r->HighPoints = on ? QStringLiteral("1") : QStringLiteral("0");
            Corrected();
        }
    });

    // Every number box allows six characters and is named with the game number appended, for
    // example txtPoints2.
    auto numberBox = [this, &n](const QString& name, const QString& help) {
        QLineEdit* edit = NamedEdit(resultsBox_, name + n, 6);
        edit->setAlignment(Qt::AlignRight);
        screen_.SetHelpText(edit, help);
        return edit;
    };
    c.Points = numberBox(QStringLiteral("txtPoints"), QStringLiteral("Points scored"));
    c.PointsAgainst =
        numberBox(QStringLiteral("txtPointsAgainst"), QStringLiteral("Points scored against"));
    c.PowerRating = numberBox(QStringLiteral("txtPowerRating"), QStringLiteral("Power rating"));
    c.Optimum = numberBox(QStringLiteral("txtOptimum"), QStringLiteral("Optimum points"));

    // Points and ratings are taken as they are typed when they are whole
    // numbers; anything else is put back when the box is left.
    struct Number {
        QLineEdit* Edit;
        // Pointer to a member function that returns the int16_t the box edits for a game, or null
        // when there is no record or week.
        int16_t* (TeamOwnerTab::*Field)(int);
    };
    const Number numbers[] = {{c.Points, &TeamOwnerTab::PointsField},
                              {c.PointsAgainst, &TeamOwnerTab::AgainstField},
                              {c.PowerRating, &TeamOwnerTab::PowerField}};
    for (const Number& number : numbers) {
        connect(number.Edit, &QLineEdit::textEdited, this,
                [this, game, field = number.Field](const QString& text) {
                    int16_t* value = (this->*field)(game);
                    const std::optional<int16_t> typed = WholeNumber(text);
                    // Nothing is stored when WholeNumber gives no value or the value equals the
                    // stored one, so Corrected and its recount run only on a real change.
                    if (value && typed && *typed != *value) {
                        *value = *typed;
                        Corrected();
                    }
                });
        // Leaving the box redisplays the week from the record, which replaces any text that was
        // not taken with the stored value.
        connect(number.Edit, &QLineEdit::editingFinished, this, [this] { ShowWeek(week_); });
    }
    // The optimum is checked against the points scored only once it has been
    // typed whole.
    connect(c.Optimum, &QLineEdit::editingFinished, this, [this, game] { TakeOptimum(game); });
    return c;
}

void TeamOwnerTab::Load(int team, TeamRecord* record) {
    team_ = team;
    // The tab keeps this pointer and writes through it until the next Load; a null pointer empties
    // and disables the tab.
    record_ = record;
    setEnabled(record_ != nullptr);
    // loading_ matters for the checkbox, whose toggled handler would otherwise write the shown
    // value back.
    loading_ = true;
    for (const auto& [edit, member] : textFields_) {
        edit->setText(record_ ? (record_->*member).trimmed() : QString());
    }
    email_->setText(record_ ? record_->Email().trimmed() : QString());
    password_->setText(record_ ? record_->OwnerPassword.trimmed() : QString());
    emailSelected_->setChecked(record_ && record_->EmailSelected != 0);
    loading_ = false;
    ShowDivision();

    const int last = LastPlayedWeek(league_.Options);
    // The scroll reaches the last played week and is at least 1. For example, after 5 played weeks
    // it spans 1 to 5; with none it stays 1 to 1 and the results box is disabled.
    weekScroll_->setRange(1, std::max(1, last));
    weekScroll_->setEnabled(last > 1);
    resultsBox_->setEnabled(last >= 1);
    // Only the first Load jumps to the last played week. Later loads keep the week the user chose,
    // clamped by setRange if the new range is shorter.
    if (!weekShown_) {
        weekShown_ = true;
        weekScroll_->setValue(std::max(1, last));
    }
    // ShowWeek is called explicitly because setValue emits valueChanged only when the value
    // actually changes.
    ShowWeek(weekScroll_->value());
    ShowYtd();
}

void TeamOwnerTab::ShowDivision() {
    const LeagueOptions& o = league_.Options;
    QString name;
    // A division name shows only when the team number is within 1 to MaxTeams and its division is
    // within 1 to DivisionCount, capped at 4.
    if (o.DivisionCount > 0 && team_ >= 1 && team_ <= MaxTeams) {
        const int division = o.TeamDivision[std::size_t(team_ - 1)];
        if (division >= 1 && division <= std::min<int>(o.DivisionCount, 4)) {
            name = o.DivisionName[std::size_t(division - 1)].trimmed();
        }
    }
    division_->setText(name);
    division_->setVisible(o.DivisionCount > 0);
    divisionCaption_->setVisible(o.DivisionCount > 0);
}

void TeamOwnerTab::ShowYtd() {
    const LeagueOptions& o = league_.Options;
    // A StandingsSort of 0 shows the win, loss and tie rows; the division rows also need at least
    // one division.
    const bool headToHead = o.StandingsSort == 0;
    const bool divisions = headToHead && o.DivisionCount > 0;
    YtdFigures ytd;
    // Without a record, every figure shows from a default-constructed YtdFigures.
    if (record_) {
        ytd = AccumulateYTD(o, league_.Schedule, *record_, team_);
    }
    for (const YtdLabel& l : ytdLabels_) {
        const bool shown = l.Row == YtdRow::Always || (l.Row == YtdRow::HeadToHead && headToHead) ||
                           (l.Row == YtdRow::Division && divisions);
        l.Caption->setVisible(shown);
        l.Value->setVisible(shown);
        l.Value->setText(QString::number(ytd.*(l.Member)));
    }
    efficiency_->setText(ytd.EfficiencyText());
}

QString TeamOwnerTab::OpponentText(int week, int game) const {
    const LeagueOptions& o = league_.Options;
    // Weeks that PlaysHeadToHead rejects show no opponent.
    if (!PlaysHeadToHead(o, week)) {
        return {};
    }
    const int opponent = FindMatchup(o, league_.Schedule, team_, week, game).Opponent;
    if (opponent == LeagueSchedule::Bye) {
        return QStringLiteral("BYE");
    }
    // An opponent number outside 1 to the smaller of NumberOfTeams and MaxTeams shows as blank.
    if (opponent < 1 || opponent > std::min<int>(o.NumberOfTeams, MaxTeams)) {
        return {};
    }
    QString text = league_.TeamName(opponent).trimmed();
    // A star marks an opponent in the team's own division; for example, teams 3 and 7 both in
    // division 2 show the opponent's name followed by " *".
    if (o.DivisionCount > 0 && team_ >= 1 && team_ <= MaxTeams &&
        o.TeamDivision[std::size_t(team_ - 1)] == o.TeamDivision[std::size_t(opponent - 1)]) {
        text += QStringLiteral(" *");
    }
    return text;
}

void TeamOwnerTab::ShowWeek(int week) {
    // The week is clamped to LeagueWeeks, the same bound PastGame and PowerField check before
    // indexing.
    week_ = std::clamp(week, 1, LeagueWeeks);
    weekLabel_->setText(QStringLiteral("Week ") + QString::number(week_));
    const bool doubleHeader = IsWeekDoubleHeader(league_.Options, league_.Schedule, week_);
    loading_ = true;
    for (int g = 1; g <= 2; ++g) {
        GameControls& c = games_[std::size_t(g - 1)];
        // Game 2's whole row shows only in a double-header week, while game 1 always shows.
        const bool shown = g == 1 || doubleHeader;
        for (QWidget* w : c.All()) {
            w->setVisible(shown);
        }
        // Without a record, every box is emptied rather than showing zeros.
        const GameResult* r = PastGame(g);
        // The power rating is kept in the separate PowerRating1 and PowerRating2 arrays and is
        // reached through PowerField, not through the GameResult.
        const int16_t power = r ? *PowerField(g) : 0;
        c.Opponent->setText(record_ ? OpponentText(week_, g) : QString());
        c.Result->setText(r ? r->Result.trimmed() : QString());
        c.HighPoints->setChecked(r && r->HighPoints.trimmed() == u"1");
        c.Points->setText(r ? QString::number(r->PointsScored) : QString());
        c.PointsAgainst->setText(r ? QString::number(r->PointsAgainst) : QString());
        c.PowerRating->setText(r ? QString::number(power) : QString());
        c.Optimum->setText(r ? QString::number(r->OptimumPoints) : QString());
    }
    loading_ = false;
}

GameResult* TeamOwnerTab::PastGame(int game) {
    // A null result tells every caller there is no game to edit, either because there is no record
    // or because the week is outside 1 to LeagueWeeks.
    if (!record_ || week_ < 1 || week_ > LeagueWeeks) {
        return nullptr;
    }
    // Any game number other than 2 selects game 1.
    auto& games = game == 2 ? record_->Games2 : record_->Games1;
    return &games[std::size_t(week_ - 1)];
}

int16_t* TeamOwnerTab::PointsField(int game) {
    GameResult* r = PastGame(game);
    return r ? &r->PointsScored : nullptr;
}

int16_t* TeamOwnerTab::AgainstField(int game) {
    GameResult* r = PastGame(game);
    return r ? &r->PointsAgainst : nullptr;
}

int16_t* TeamOwnerTab::PowerField(int game) {
    if (!record_ || week_ < 1 || week_ > LeagueWeeks) {
        return nullptr;
    }
    auto& ratings = game == 2 ? record_->PowerRating2 : record_->PowerRating1;
    return &ratings[std::size_t(week_ - 1)];
}

void TeamOwnerTab::CycleResult(int game) {
    if (GameResult* r = PastGame(game)) {
        // Each click replaces the result with the one NextResult gives, and only this box's text
        // is reset, not the whole week.
        r->Result = NextResult(r->Result);
        games_[std::size_t(game - 1)].Result->setText(r->Result);
        Corrected();
    }
}

void TeamOwnerTab::TypeResult(int game, QChar key) {
    GameResult* r = PastGame(game);
    const std::optional<QString> typed = TypedResult(key);
    // A letter that TypedResult rejects, or one equal to the current result, changes nothing and
    // emits no Changed.
    if (!r || !typed || r->Result.trimmed() == *typed) {
        return;
    }
    r->Result = *typed;
    games_[std::size_t(game - 1)].Result->setText(r->Result);
    Corrected();
}

void TeamOwnerTab::TakeOptimum(int game) {
    GameResult* r = PastGame(game);
    // A call made while loading_ is set, or while another TakeOptimum is running, returns at once;
    // QScopedValueRollback resets takingOptimum_ on every way out.
    if (!r || loading_ || takingOptimum_) {
        return;
    }
    const QScopedValueRollback<bool> taking(takingOptimum_, true);
    const std::optional<int16_t> typed = WholeNumber(games_[std::size_t(game - 1)].Optimum->text());
    const bool changed = typed && *typed != r->OptimumPoints;
    // SetOptimumPoints decides, with the screen's prompts, whether the typed value is taken. The
    // change is counted only when it reports success.
    if (changed && SetOptimumPoints(screen_.Prompts(), *record_, week_, *typed)) {
        Corrected();
    }
    // Both games show the optimum the record now holds, refused or not.
    ShowWeek(week_);
}

void TeamOwnerTab::Corrected() {
    // The year-to-date figures are recounted from the record before Changed is emitted.
    ShowYtd();
    Q_EMIT Changed();
}

} // namespace kvl
