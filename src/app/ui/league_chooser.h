#pragma once

#include "league/open_league.h"
#include "program/session.h"

#include <QDialog>

class QTreeWidget;

namespace kvl {

// The league chooser: one league out of the program folder's leagues.
class LeagueChooserDialog : public QDialog {
    Q_OBJECT
public:
    LeagueChooserDialog(const QString& caption, const QList<ChosenLeague>& rows,
                        QWidget* parent = nullptr);
    std::optional<ChosenLeague> Chosen() const { return chosen_; }

    // Shows the chooser modally; empty when cancelled.
    static std::optional<ChosenLeague> Choose(Session& session, const QString& caption,
                                              QWidget* parent);

private:
    void ChooseHighlighted();
    QTreeWidget* list_;
    QList<ChosenLeague> rows_;
    std::optional<ChosenLeague> chosen_;
};

// The multi-league chooser: the leagues to process together.
class MultiSelectDialog : public QDialog {
    Q_OBJECT
public:
    MultiSelectDialog(Session& session, const QList<ChosenLeague>& rows, const QString& openLeague,
                      QWidget* parent = nullptr);
    // The highlighted leagues in list order.
    QList<ChosenLeague> Selected() const;

    // Shows the chooser modally; empty when cancelled.
    static std::optional<QList<ChosenLeague>> Choose(Session& session, const QString& openLeague,
                                                     QWidget* parent);

private:
    void Accept();
    Session& session_;
    QTreeWidget* list_;
    QList<ChosenLeague> rows_;
};

} // namespace kvl
