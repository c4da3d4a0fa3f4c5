/*
 * Declares the Qt dialog and screens that edit a league's scoring rules. Every screen derives from
 * ScoringScreen and overrides Check, which returns a ScoringCheckFailure when the rules are
 * invalid and nothing when they pass; screens that also override ShowFailure present that failure
 * themselves. The two player screens share PlayerScoringScreen's position options and Copy To
 * group, and the position picked there chooses which slot of rules_ the Offense and Defense
 * screens work on. Each screen's static RunNewLeague passes its own type to RunScoringScreenModal
 * and returns that call's bool.
 */
#pragma once

#include "scoring/ui/scoring_screen.h"

#include <QDialog>

// Forward declarations are enough here because the widgets are held only through pointers.
class QCheckBox;
class QRadioButton;
class QLabel;
class QVBoxLayout;

namespace kvl {

// "Combine Rushing & Receiving Stats": edits the combine mode and its two
// options of `rules` when OK is pressed.
class CombineStatsDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog keeps a reference to `rules`, so the caller's object must outlive it.
    CombineStatsDialog(ScoringRules& rules, QWidget* parent = nullptr);

private:
    void Refresh();

    // The caller's rules; rules_ below is a separate value member, so the dialog's edits are held
    // apart from target_.
    ScoringRules& target_;
    ScoringRules rules_;
    QList<QRadioButton*> modes_;
    QCheckBox* combinePass_;
    QCheckBox* requireBoth_;
};

// The two player screens: the position-specific flag, one option per
// position and the Copy To group beside them.
class PlayerScoringScreen : public ScoringScreen {
    Q_OBJECT
protected:
    using ScoringScreen::ScoringScreen;

    // The position options named optPosition0.., the Copy To ticks
    // chkCopyTo0.. and cmdCopyTo; `copy` copies one position's tables to
    // another.
    QVBoxLayout* PositionChoice(const QStringList& names,
                                std::function<void(ScoringRules&, int from, int to)> copy);
    // The positions can be chosen only with position-specific scoring.
    void ShowPositionChoice(bool specific);

    // Index of the chosen position, starting at the first. It is protected so that the derived
    // screens' Slot methods can read it.
    int position_ = 0;

private:
    QStringList positionNames_;
    // The copy function handed to PositionChoice, kept so Copy To can run it later with the chosen
    // source and target positions.
    std::function<void(ScoringRules&, int, int)> copy_;
    QList<QRadioButton*> positions_;
    QList<QCheckBox*> copyTo_;
    // Stays null until PositionChoice builds the button.
    QWidget* copyButton_ = nullptr;
};

// The screens are opened over the main window with OpenOver; with
// `newLeague` they belong to the guided set-up and are run modally by
// RunNewLeague, OK enabled at once.
class OffensePlayerScoringScreen : public PlayerScoringScreen {
    Q_OBJECT
public:
    OffensePlayerScoringScreen(Session& session, League& league, bool newLeague = false);
    static bool RunNewLeague(Session& session, League& league, QWidget* over = nullptr) {
        return RunScoringScreenModal<OffensePlayerScoringScreen>(session, league, over);
    }

protected:
    void RefreshScreen() override;
    std::optional<ScoringCheckFailure> Check() const override;
    void ShowFailure(const ScoringCheckFailure& failure) override;

private:
    // The offense slot the current position uses, looked up in rules_ each time, so it follows any
    // change to position_.
    int Slot() const { return OffenseSlotInUse(rules_, position_); }
    // The slot for touchdown scoring: slot 4 maps to TdAllOffense, and any other slot is used as
    // it is. For example, slot 2 gives 2.
    int TdSlotInUse() const { return Slot() == 4 ? int(TdAllOffense) : Slot(); }
    int16_t* Performance(int k);
    void Combine();

    int category_ = 0;
    QList<QRadioButton*> categories_;
    QList<QRadioButton*> bonusMethods_;
    QList<QWidget*> regularControls_;
    QList<QWidget*> incrementalControls_;
    // Null until the screen creates the custom table.
    LevelTableWidget* customTable_ = nullptr;
};

// Overrides only Check, so refreshing and failure display come from ScoringScreen.
class TeamOffenseScoringScreen : public ScoringScreen {
    Q_OBJECT
public:
    TeamOffenseScoringScreen(Session& session, League& league, bool newLeague = false);
    static bool RunNewLeague(Session& session, League& league, QWidget* over = nullptr) {
        return RunScoringScreenModal<TeamOffenseScoringScreen>(session, league, over);
    }

protected:
    std::optional<ScoringCheckFailure> Check() const override;
};

class DefensePlayerScoringScreen : public PlayerScoringScreen {
    Q_OBJECT
public:
    DefensePlayerScoringScreen(Session& session, League& league, bool newLeague = false);
    static bool RunNewLeague(Session& session, League& league, QWidget* over = nullptr) {
        return RunScoringScreenModal<DefensePlayerScoringScreen>(session, league, over);
    }

protected:
    void RefreshScreen() override;
    std::optional<ScoringCheckFailure> Check() const override;
    void ShowFailure(const ScoringCheckFailure& failure) override;

private:
    // Same lookup as the offense screen, but through DefenseSlotInUse.
    int Slot() const { return DefenseSlotInUse(rules_, position_); }
};

class TeamDefenseScoringScreen : public ScoringScreen {
    Q_OBJECT
public:
    TeamDefenseScoringScreen(Session& session, League& league, bool newLeague = false);
    static bool RunNewLeague(Session& session, League& league, QWidget* over = nullptr) {
        return RunScoringScreenModal<TeamDefenseScoringScreen>(session, league, over);
    }

protected:
    void RefreshScreen() override;
    std::optional<ScoringCheckFailure> Check() const override;
    void ShowFailure(const ScoringCheckFailure& failure) override;

private:
    // The method radio buttons, kept with the custom and incremental control lists so
    // RefreshScreen can reach them.
    QList<QRadioButton*> methods_;
    QList<QWidget*> customControls_;
    QList<QWidget*> incrementalControls_;
};

class SpecialTeamsScoringScreen : public ScoringScreen {
    Q_OBJECT
public:
    SpecialTeamsScoringScreen(Session& session, League& league, bool newLeague = false);
    static bool RunNewLeague(Session& session, League& league, QWidget* over = nullptr) {
        return RunScoringScreenModal<SpecialTeamsScoringScreen>(session, league, over);
    }

protected:
    void RefreshScreen() override;
    std::optional<ScoringCheckFailure> Check() const override;
    void ShowFailure(const ScoringCheckFailure& failure) override;

private:
    // Same layout of members as the team defense screen.
    QList<QRadioButton*> methods_;
    QList<QWidget*> customControls_;
    QList<QWidget*> incrementalControls_;
};

// Like the team offense screen, it overrides only Check.
class KickerScoringScreen : public ScoringScreen {
    Q_OBJECT
public:
    KickerScoringScreen(Session& session, League& league, bool newLeague = false);
    static bool RunNewLeague(Session& session, League& league, QWidget* over = nullptr) {
        return RunScoringScreenModal<KickerScoringScreen>(session, league, over);
    }

protected:
    std::optional<ScoringCheckFailure> Check() const override;
};

} // namespace kvl
