#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace kvl {

class FullScreen;

// What a command asks of a screen it opens.
struct ScreenRequest {
    int Argument = 0;       // a tab, a report kind, a team: as the screen defines it
    bool NewLeague = false; // a step of creating a league
};

// The screens the main window can open, by name. The program registers each
// subsystem's screens when it starts, so the main window needs none of them
// by type.
class ScreenRegistry {
public:
    using Factory = std::function<FullScreen*(const ScreenRequest&)>;

    void Add(const QString& name, Factory factory) { factories_[name] = std::move(factory); }
    bool Has(const QString& name) const { return factories_.count(name) > 0; }
    QStringList Names() const {
        QStringList names;
        for (const auto& entry : factories_) {
            names << entry.first;
        }
        return names;
    }
    // A new screen, or null when none of that name is registered.
    FullScreen* Create(const QString& name, const ScreenRequest& request = {}) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second(request);
    }

    // Dialogs the commands run modally; the action returns whether it did
    // its work (a cancel returns false).
    using Action = std::function<bool()>;
    void AddAction(const QString& name, Action action) { actions_[name] = std::move(action); }
    bool HasAction(const QString& name) const { return actions_.count(name) > 0; }
    // Empty when no action of that name is registered.
    std::optional<bool> Run(const QString& name) const {
        auto it = actions_.find(name);
        return it == actions_.end() ? std::nullopt : std::optional<bool>(it->second());
    }

    // Every registered screen and action, by name.
    QStringList ScreenNames() const {
        QStringList names;
        for (const auto& entry : factories_) {
            names << entry.first;
        }
        return names;
    }
    QStringList ActionNames() const {
        QStringList names;
        for (const auto& entry : actions_) {
            names << entry.first;
        }
        return names;
    }

private:
    std::map<QString, Factory> factories_;
    std::map<QString, Action> actions_;
};

} // namespace kvl
