#pragma once

#include <QColor>
#include <QPushButton>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kvl {

// A button showing a colour; its menu offers a fixed palette and "Other...",
// which opens the full colour dialog. Values are 0x00BBGGRR, as the settings
// keep them.
class ColourButton : public QPushButton {
    Q_OBJECT
public:
    // The full colour dialog: the colour chosen, or nothing when cancelled.
    using Chooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;

    explicit ColourButton(QWidget* parent = nullptr);

    int64_t Value() const { return value_; }
    // Shows a value without telling anyone.
    void SetValue(int64_t value);
    // Replaces the full colour dialog (tests).
    void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // The palette offered in the menu, in menu order.
    static const std::vector<int64_t>& Palette();

Q_SIGNALS:
    // The user chose a colour.
    void ValueChosen(int64_t value);

private:
    void Choose(int64_t value);
    void ChooseOther();

    int64_t value_ = 0;
    Chooser chooser_;
};

int64_t ValueOfColour(const QColor& colour);

} // namespace kvl
