/*
 * Wraps a QComboBox as a control, with the rows and the choice kept in the widget itself. Without
 * a widget, the methods that change it do nothing and the getters answer 0 rows, no choice or
 * empty text. Change comes from the combo's own index signal, whether the user or SetListIndex
 * moved the choice, and m_changingRows silences it while rows are added or cleared.
 */
#include "PopupMenu.h"

#include <QComboBox>

#include "qt/WidgetHandle.h"

namespace framework {

namespace {
// The cast is unchecked and relies on Attach having put a QComboBox in the handle.
QComboBox* ComboOf(const WidgetHandle& handle) {
    return static_cast<QComboBox*>(handle.widget.data());
}
} // namespace

PopupMenu::PopupMenu() : RectControl({"Change"}) {}

void PopupMenu::Attach(Window& window) {
    auto* combo = new QComboBox(ContentOf(window));
    combo->setObjectName(QString::fromUtf8(Name()));
    combo->show();
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int row) {
        // A row of -1 means the choice was cleared, which raises nothing.
        if (!m_changingRows && row >= 0) {
            Raise("Change");
        }
    });
    m_handle->widget = combo;
}

void PopupMenu::DeleteAllRows() {
    if (QComboBox* combo = ComboOf(*m_handle)) {
        m_changingRows = true;
        combo->clear();
        m_changingRows = false;
    }
}

void PopupMenu::AddRow(const std::string& text) {
    if (QComboBox* combo = ComboOf(*m_handle)) {
        m_changingRows = true;
        int chosen = combo->currentIndex();
        combo->addItem(QString::fromUtf8(text));
        // Qt chooses the first row of an empty list by itself; the user hasn't.
        combo->setCurrentIndex(chosen);
        m_changingRows = false;
    }
}

int PopupMenu::ListCount() const { return ComboOf(*m_handle) ? ComboOf(*m_handle)->count() : 0; }

std::string PopupMenu::List(int row) const {
    QComboBox* combo = ComboOf(*m_handle);
    return combo ? combo->itemText(row).toStdString() : std::string();
}

int PopupMenu::ListIndex() const {
    return ComboOf(*m_handle) ? ComboOf(*m_handle)->currentIndex() : -1;
}

void PopupMenu::SetListIndex(int row) {
    if (QComboBox* combo = ComboOf(*m_handle)) {
        // Setting the row already chosen raises no Change, since Qt signals just a different
        // index.
        combo->setCurrentIndex(row);
    }
}

std::string PopupMenu::Text() const {
    QComboBox* combo = ComboOf(*m_handle);
    return combo ? combo->currentText().toStdString() : std::string();
}

bool PopupMenu::Apply(const Setting& s) {
    if (s.name == "InitialValue") {
        // Rows of the design, one a line.
        for (const auto& row :
             QString::fromUtf8(AsText(s)).split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
            // "A\r\rB" adds two rows, A and B, as empty parts are skipped.
            AddRow(row.toStdString());
        }
    } else if (s.name == "ListIndex") {
        // InitialValue has to come before ListIndex in the settings: with no rows yet, the index
        // given is dropped for -1.
        SetListIndex(ListCount() > 0 ? AsInt(s) : -1);
    } else if (s.name == "DataSource" || s.name == "DataField") {
        // Accepted without effect; returning false instead would make ApplySettings throw.
        AsText(s);
    } else {
        return RectControl::Apply(s);
    }
    return true;
}

} // namespace framework
