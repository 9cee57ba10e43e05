/*
 * Keeps a directions box within what the recipe can store, counting each line end as two
 * characters. keep_directions_within_limit trims only the text that just came in, working back
 * from its end, and reports the stored length after any cut; tell_directions_full shows the
 * beeping full message.
 */
#include "entry/directions_limit.hpp"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "entry/directions.hpp"

namespace sap {

int stored_directions_size(const QString& shown) {
    // Each newline adds one to the count, e.g. "ab\ncd" is five characters shown and six stored.
    return static_cast<int>(shown.size() + shown.count(QLatin1Char('\n')));
}

DirectionsFit keep_directions_within_limit(QPlainTextEdit* box, int position, int added) {
    DirectionsFit fit;
    QTextDocument* doc = box->document();
    int over = stored_directions_size(box->toPlainText()) - static_cast<int>(kMaxDirectionsLength);
    // Nothing is cut when the change only removed text, even if the box was already over the
    // limit.
    if (over > 0 && added > 0) {
        const int end = position + added;
        int from = end;
        // Walks back from the end of the new text, a paragraph separator lowering the excess by
        // two and any other character by one; the loop never passes `position`, so text that was
        // there before the change is never removed.
        while (over > 0 && from > position) {
            --from;
            over -= doc->characterAt(from) == QChar::ParagraphSeparator ? 2 : 1;
        }
        QTextCursor c(doc);
        c.setPosition(from);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        fit.cut = true;
    }
    fit.stored_length = stored_directions_size(box->toPlainText());
    return fit;
}

void tell_directions_full(Prompter& prompter) {
    Message m{"The Saporia 2000", kDirectionsFullText, Icon::None, Buttons::Ok};
    m.beep = true;
    prompter.ask(m);
}

} // namespace sap
