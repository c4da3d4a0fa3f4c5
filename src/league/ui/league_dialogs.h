#pragma once

#include <QDialog>

#include <array>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kvl {

class League;
class Session;

// Clear For New Season: the clearing and rollover choices, then the clearing.
class ClearLeagueDialog : public QDialog {
    Q_OBJECT
public:
    ClearLeagueDialog(Session& session, League& league, QWidget* parent = nullptr);
    bool Cleared() const { return cleared_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Clear();
    Session& session_;
    League& league_;
    std::array<QRadioButton*, 3> clearChoice_{};
    std::array<QRadioButton*, 2> rolloverChoice_{};
    QString previousTitle_;
    bool cleared_ = false;
};

// Realign Teams: team records moved to other team numbers by swapping
// positions or by a random draw.
class RealignDialog : public QDialog {
    Q_OBJECT
public:
    // From the options screen the options in memory hold unsaved edits: the
    // realignment then refreshes only the team names.
    RealignDialog(Session& session, League& league, QWidget* parent = nullptr,
                  bool fromOptionsScreen = false);
    ~RealignDialog() override;

    // Position p (1..N) holds team order()[p - 1].
    const std::vector<int>& Order() const { return order_; }
    bool IsChanged() const { return changed_; }
    // What dragging position `from` onto position `to` does.
    void Swap(int from, int to);
    void RandomlyAssign();
    bool Save();
    // Cancel: asks first when something was moved.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPositions();
    Session& session_;
    League& league_;
    std::vector<int> order_;
    std::array<QLabel*, 16> positions_{};
    QPushButton* ok_;
    QString previousTitle_;
    bool changed_ = false;
    bool fromOptionsScreen_ = false;
};

// Division Alignment: each team slot's division, chosen in a grid.
class DivisionDialog : public QDialog {
    Q_OBJECT
public:
    DivisionDialog(Session& session, League& league, QWidget* parent = nullptr);
    ~DivisionDialog() override;

    // The division chosen for a slot (1..16); 1..4.
    int Chosen(int slot) const;
    void Choose(int slot, int division);
    // OK: false when a division would have fewer than two teams and the
    // commissioner chose to go back to the grid.
    bool Accept();

private:
    Session& session_;
    League& league_;
    std::array<QButtonGroup*, 16> columns_{};
    QString previousTitle_;
};

} // namespace kvl
