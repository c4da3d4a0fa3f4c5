#pragma once

#include "league/scoring_rules.h"
#include "platform/ui/full_screen.h"
#include "scoring/scoring_table_editor.h"

#include <QEventLoop>
#include <QList>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace kvl {

class League;
struct Session;

// Where a bound field keeps its value in the rules being edited; looked up
// again on every refresh, so a field follows the chosen position or type.
using RuleCell = std::function<int16_t*()>;

// Ten rows of "At/Under" and "Points" fields over one level table. Its
// controls are named txt<prefix>AtUnder0-9 and txt<prefix>Points0-9.
class LevelTableWidget : public QWidget {
    Q_OBJECT
public:
    LevelTableWidget(FullScreen& screen, ScoringRules& rules, const QString& prefix,
                     const QString& caption, std::function<LevelTableRef()> table,
                     LevelTableKind kind, OpenTableRefusal refusal = OpenTableRefusal::Range);

    void Refresh();
    QLineEdit* Threshold(int level) const { return thresholds_[std::size_t(level)]; }
    QLineEdit* PointsField(int level) const { return points_[std::size_t(level)]; }

Q_SIGNALS:
    void Edited();
    void Refused();

private:
    LevelTableEditor Editor() const;
    void ThresholdLeft(int level);
    void PointsEdited(int level);

    FullScreen& screen_;
    ScoringRules& rules_;
    std::function<LevelTableRef()> table_;
    LevelTableKind kind_;
    OpenTableRefusal refusal_;
    std::array<QLineEdit*, ScoringRules::Levels> thresholds_{};
    std::array<QLineEdit*, ScoringRules::Levels> points_{};
    bool refusing_ = false;
};

// The common part of the six scoring screens: they edit a copy of the
// league's rules and hand it to the league only when OK passes the checks,
// so a cancelled screen leaves the league's rules as they were.
class ScoringScreen : public FullScreen {
    Q_OBJECT
public:
    const ScoringRules& Rules() const { return rules_; }
    bool NewLeagueMode() const { return newLeague_; }
    // True once OK has written the rules.
    bool Saved() const { return saved_; }

protected:
    ScoringScreen(Session& session, League& league, const QString& objectName,
                  const QString& captionStart, bool newLeague);

    // Call at the end of the subclass's constructor.
    void Finish();
    // Shows every bound control from the rules.
    void Refresh();
    virtual void RefreshScreen() {}
    virtual std::optional<ScoringCheckFailure> Check() const = 0;
    // Takes the user to the table a failed check names.
    virtual void ShowFailure(const ScoringCheckFailure&) {}

    QLineEdit* PointsBox(const QString& name, RuleCell cell, const QString& help,
                         int maxLength = 3);
    QCheckBox* FlagBox(const QString& name, const QString& caption, RuleCell cell,
                       const QString& help);
    // Option buttons named <name>0..n-1; `chosen` runs on a click.
    QButtonGroup* Options(const QString& name, const QStringList& captions,
                          std::function<void(int)> chosen, QList<QRadioButton*>* buttons = nullptr);
    LevelTableWidget* Table(const QString& prefix, const QString& caption,
                            std::function<LevelTableRef()> table, LevelTableKind kind,
                            OpenTableRefusal refusal = OpenTableRefusal::Range);
    // The touchdown-distance choice: options optTdType0.. for the types
    // `firstType`.., and the distance table of the chosen type for the table
    // slot `slot` gives.
    QVBoxLayout* TdDistanceChoice(const QStringList& captions, int firstType,
                                  std::function<int()> slot);
    // Checks the option of the chosen touchdown type.
    void ShowTdType();
    void Changed();
    QString Title() const { return windowTitle(); }
    // Copy To: `copy` runs for every ticked position other than `from`, each
    // followed by its message; the ticks are cleared and the screen redrawn.
    void CopyToTicked(const QList<QCheckBox*>& ticks, int from, const QStringList& names,
                      const std::function<void(int target)>& copy);

    void DiscardChanges() override;

    Session& session_;
    League& league_;
    ScoringRules rules_;
    // The touchdown type whose distance table is shown.
    int tdType_ = 0;

private:
    void Ok();

    int firstTdType_ = 0;
    QList<QRadioButton*> tdTypes_;

    struct Binding {
        QLineEdit* Field;
        RuleCell Cell;
    };
    struct FlagBinding {
        QCheckBox* Box;
        RuleCell Cell;
    };
    QList<Binding> bindings_;
    QList<FlagBinding> flags_;
    QList<LevelTableWidget*> tables_;
    QAbstractButton* ok_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    bool newLeague_ = false;
    bool saved_ = false;
    // A refused threshold holds back the OK that the same Enter or click
    // pressed, so the screen is not saved around the refusal; the next edit
    // or OK goes ahead.
    bool refusedNow_ = false;
};

// Runs a scoring screen as a modal dialog of the guided set-up of a new
// league, over `over` when given; true when the user saved it.
template <typename Screen>
bool RunScoringScreenModal(Session& session, League& league, QWidget* over) {
    Screen screen(session, league, true);
    screen.setWindowModality(Qt::ApplicationModal);
    if (over) {
        screen.setGeometry(over->geometry());
    }
    QEventLoop loop;
    QObject::connect(&screen, &FullScreen::Closed, &loop, &QEventLoop::quit);
    screen.show();
    loop.exec();
    return screen.Saved();
}

} // namespace kvl
