/*
 * Converts between the guides' rtf::Document model and a Qt QTextDocument in both directions.
 * fill_text_document clears the target and writes one block per paragraph, turning twips (1440 per
 * inch) into pixels with the given resolution and half-points into points. from_text_document
 * walks blocks and their fragments back, rounding pixels to twips and entering each font and
 * colour in the document's tables through font_index and colour_index. Indents and tab stops only
 * come back as they went in when both calls are given the same pixels_per_inch.
 */
#include "viewing/rich_text_qt.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

#include "shell/qtext.hpp"

namespace sap {

namespace {

// Left breaks out of the switch, so it and any value not listed yield AlignLeft.
Qt::Alignment to_qt(rtf::Align a) {
    switch (a) {
    case rtf::Align::centre: return Qt::AlignHCenter;
    case rtf::Align::right: return Qt::AlignRight;
    case rtf::Align::justify: return Qt::AlignJustify;
    case rtf::Align::left: break;
    }
    return Qt::AlignLeft;
}

// Flags are tested in the order centre, right, justify; an alignment with none of them, such as
// AlignLeft or a bare vertical flag, reads as left.
rtf::Align from_qt(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return rtf::Align::centre;
    if (a & Qt::AlignRight) return rtf::Align::right;
    if (a & Qt::AlignJustify) return rtf::Align::justify;
    return rtf::Align::left;
}

} // namespace

void fill_text_document(QTextDocument& out, const rtf::Document& doc, double pixels_per_inch) {
    out.clear();
    QTextOption option = out.defaultTextOption();
    option.setTabStopDistance(pixels_per_inch / 2); // word processors' half-inch default
    out.setDefaultTextOption(option);
    QTextCursor c(&out);
    c.beginEditBlock();
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        const rtf::Paragraph& p = doc.paragraphs[i];
        QTextBlockFormat bf;
        bf.setAlignment(to_qt(p.align));
        QList<QTextOption::Tab> tabs;
        // Tab stops and indents are in twips: at 96 pixels per inch a stop at 720 twips lands at
        // 720 * 96 / 1440 = 48 pixels.
        for (int t : p.tab_stops) tabs.append(QTextOption::Tab(t * pixels_per_inch / 1440.0, QTextOption::LeftTab));
        bf.setTabPositions(tabs);
        bf.setLeftMargin(p.left_indent * pixels_per_inch / 1440.0);
        bf.setTextIndent(p.first_indent * pixels_per_inch / 1440.0);
        // A cleared document still holds one empty block, so the first paragraph formats that
        // block instead of inserting another; inserting here would leave an empty first line.
        if (i == 0) c.setBlockFormat(bf);
        else c.insertBlock(bf);
        for (const rtf::Run& r : p.runs) {
            const rtf::CharStyle& s = r.style;
            QTextCharFormat cf;
            // A font index outside the table, or one naming an empty family, sets no family, so
            // the run keeps the document's default font.
            if (s.font >= 0 && static_cast<std::size_t>(s.font) < doc.fonts.size() && !doc.fonts[s.font].empty())
                cf.setFontFamilies({to_qstring(doc.fonts[s.font])});
            // Half-points to points: 24 half-points give 12 pt.
            cf.setFontPointSize(s.half_points / 2.0);
            cf.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(s.italic);
            cf.setFontUnderline(s.underline);
            // Only indexes from 1 up to the table's end set a foreground; index 0 and indexes out
            // of range keep the default colour.
            if (s.colour > 0 && static_cast<std::size_t>(s.colour) < doc.colours.size()) {
                const rtf::Colour& k = doc.colours[s.colour];
                cf.setForeground(QColor(k.red, k.green, k.blue));
            }
            c.insertText(to_qstring(r.text), cf);
        }
    }
    c.endEditBlock();
}

rtf::Document from_text_document(const QTextDocument& in, double pixels_per_inch) {
    rtf::Document doc;
    for (QTextBlock b = in.begin(); b.isValid(); b = b.next()) {
        rtf::Paragraph p;
        const QTextBlockFormat bf = b.blockFormat();
        p.align = from_qt(bf.alignment());
        // Rounded to the nearest twip: 48 pixels at 96 pixels per inch give 720.
        p.left_indent = static_cast<int>(std::lround(bf.leftMargin() * 1440.0 / pixels_per_inch));
        p.first_indent = static_cast<int>(std::lround(bf.textIndent() * 1440.0 / pixels_per_inch));
        for (const QTextOption::Tab& t : bf.tabPositions())
            p.tab_stops.push_back(static_cast<int>(std::lround(t.position * 1440.0 / pixels_per_inch)));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid()) continue;
            const QTextCharFormat cf = f.charFormat();
            rtf::CharStyle s;
            const QStringList families = cf.fontFamilies().toStringList();
            s.font = rtf::font_index(doc, families.isEmpty() ? std::string() : from_qstring(families.front()));
            // A fragment with no point size set leaves half_points at its CharStyle default.
            if (cf.fontPointSize() > 0) s.half_points = static_cast<int>(std::lround(cf.fontPointSize() * 2));
            // Only a yes/no flag is kept, so DemiBold and anything heavier count as bold.
            s.bold = cf.fontWeight() >= QFont::DemiBold;
            s.italic = cf.fontItalic();
            s.underline = cf.fontUnderline();
            // Colour is entered only when the fragment sets a foreground itself, so text in the
            // default colour keeps the CharStyle default.
            if (cf.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor k = cf.foreground().color();
                s.colour = rtf::colour_index(doc, {static_cast<std::uint8_t>(k.red()), static_cast<std::uint8_t>(k.green()),
                                                   static_cast<std::uint8_t>(k.blue())});
            }
            // A line break typed with Shift+Enter starts a new paragraph in the file.
            const QStringList pieces = f.text().split(QChar::LineSeparator);
            // Each separator closes the paragraph so far and opens one with the same alignment,
            // tabs and indents; "ab", separator, "cd" gives two paragraphs with identical layout.
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0) {
                    rtf::Paragraph next;
                    next.align = p.align;
                    next.tab_stops = p.tab_stops;
                    next.left_indent = p.left_indent;
                    next.first_indent = p.first_indent;
                    doc.paragraphs.push_back(std::move(p));
                    p = std::move(next);
                }
                rtf::append(p, from_qstring(pieces[i]), s);
            }
        }
        // The block's last paragraph, or its only one, is added once all fragments are read.
        doc.paragraphs.push_back(std::move(p));
    }
    // An empty text document still has one block; it stands for no paragraphs.
    if (doc.paragraphs.size() == 1 && doc.paragraphs[0].runs.empty()) doc.paragraphs.clear();
    return doc;
}

} // namespace sap
