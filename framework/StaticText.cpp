#include "StaticText.h"

#include <QLabel>

#include "qt/WidgetHandle.h"

namespace framework {

namespace {

// No label of these windows shows more than a few hundred characters; laying
// out a flood of line noise in full would stall the event loop for seconds.
constexpr qsizetype kMostShown = 4096;

// The bytes of the first kMostShown UTF-16 units of a UTF-8 text, cut at a
// character's start: a long text costs no more to show than its shown part.
std::string_view ShownPart(std::string_view text) {
    qsizetype units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        units += byte >= 0xF0 ? 2 : 1; // four bytes: beyond the BMP, a surrogate pair
        if (units > kMostShown) {
            return text.substr(0, i);
        }
    }
    return text;
}

// Lines of the designs are separated by carriage returns.
QString ForDisplay(std::string_view text, bool& cut) {
    std::string_view part = ShownPart(text);
    cut = part.size() < text.size();
    QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    if (cut) {
        shown += QChar(0x2026);
    }
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QLabel* LabelOf(const WidgetHandle& handle) { return static_cast<QLabel*>(handle.widget.data()); }

} // namespace

StaticText::StaticText() : RectControl({"Open"}) {}

void StaticText::Attach(Window& window) {
    auto* label = new QLabel(ContentOf(window));
    label->setObjectName(QString::fromUtf8(Name()));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->show();
    m_handle->widget = label;
}

void StaticText::SetText(std::string text) {
    m_text = std::move(text);
    Show();
}

void StaticText::AppendText(const std::string& more) {
    m_text += more;
    if (!m_shownCut) {
        Show();
    }
}

void StaticText::Show() {
    if (QLabel* label = LabelOf(*m_handle)) {
        label->setText(ForDisplay(m_text, m_shownCut));
    }
}

void StaticText::Refresh(bool) {
    // Painted at the event loop's next pass rather than inside the caller: a
    // synchronous repaint flushes the whole window (0.3-0.5 ms here), and the
    // caller is typically the serial data handler with a worker waiting on it.
    if (QLabel* label = LabelOf(*m_handle)) {
        label->update();
    }
}

bool StaticText::Apply(const Setting& s) {
    QLabel* label = LabelOf(*m_handle);
    if (s.name == "Text") {
        SetText(AsText(s));
    } else if (s.name == "TextAlign") {
        static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        int code = AsInt(s);
        if (code < 0 || code > 2) {
            throw SettingError("TextAlign " + std::to_string(code) + " is not a known alignment");
        }
        label->setAlignment(kAlign[code] | Qt::AlignTop);
    } else if (s.name == "TextColor") {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(AsInt(s))));
        label->setPalette(palette);
    } else if (s.name == "MultiLine") {
        label->setWordWrap(AsBool(s));
    } else if (s.name == "DataSource" || s.name == "DataField") {
        AsText(s);
    } else {
        return RectControl::Apply(s);
    }
    return true;
}

} // namespace framework
