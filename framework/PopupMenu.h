#pragma once

#include <string>

#include "RectControl.h"

namespace framework {

// A popup list. Its Change event fires when the chosen row changes, by the
// user or by setting ListIndex; adding or removing rows chooses nothing.
class PopupMenu : public RectControl {
public:
    PopupMenu();

    void DeleteAllRows();
    void AddRow(const std::string& text);
    int ListCount() const;
    std::string List(int row) const;
    // The chosen row from 0, or -1 when none is.
    int ListIndex() const;
    void SetListIndex(int row);
    // The chosen row's text.
    std::string Text() const;

protected:
    void Attach(Window& window) override;
    bool Apply(const Setting& setting) override;

private:
    bool m_changingRows = false;
};

} // namespace framework
