/*
 * Shows a planner nutrition report as read-only, unwrapped text in a bold fixed-pitch font whose
 * point size the combo box changes. The constructor only lays out the widgets; the text is
 * produced by the caller's build function. That function runs once, on the first show, through a
 * queued call to fill. While it runs, the close button and size box are disabled and the
 * "Calculating" label is visible. Afterwards the label hides and the hidden Close button appears.
 */
#include "planner/nutrition_preview.hpp"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"

namespace sap {

NutritionPreviewWindow::NutritionPreviewWindow(const Settings& settings, std::function<std::string()> build,
                                               QWidget* parent)
    : Dialog(settings, "nutrprev", QStringLiteral("Meal Planner Nutrition Preview"), help_topic::nutrition, parent),
      build_(std::move(build)) {
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral(" Calculating Nutrition Values..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setBold(true);
    courier.setPointSize(8);
    Text1->setFont(courier);
    // The minimum width fits 126 characters of the bold 8-point font; the minimum height is 400
    // pixels.
    Text1->setMinimumSize(QFontMetrics(courier).horizontalAdvance(QString(126, QLatin1Char('x'))), 400);
    layout->addWidget(Text1, 1);
    auto* bottom = new QHBoxLayout();
    auto* label2 = new QLabel(QStringLiteral("Fontsize:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Offers sizes 6 through 20; "8" is preselected to match the font set above.
    for (int size = 6; size <= 20; ++size) Combo1->addItem(QString::number(size));
    Combo1->setCurrentText(QStringLiteral("8"));
    cmd_close = new QPushButton(QStringLiteral("&Close"), this);
    cmd_close->setObjectName(QStringLiteral("cmd_close"));
    cmd_close->hide();
    bottom->addWidget(label2);
    bottom->addWidget(Combo1);
    bottom->addStretch();
    bottom->addWidget(cmd_close);
    layout->addLayout(bottom);
    // Only the point size is changed, so the family, bold weight and typewriter hint stay.
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& size) {
        QFont f = Text1->font();
        f.setPointSize(size.toInt());
        Text1->setFont(f);
        Text1->selectAll();
    });
    connect(cmd_close, &QPushButton::clicked, this, &QDialog::accept);
}

void NutritionPreviewWindow::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    // built_ limits building to the first show; later shows keep the text already there.
    if (built_) return;
    built_ = true;
    // Queuing fill lets the show finish first, so the window appears before the slow build starts.
    QMetaObject::invokeMethod(this, [this] { fill(); }, Qt::QueuedConnection);
}

void NutritionPreviewWindow::fill() {
    cmd_close->setEnabled(false);
    Combo1->setEnabled(false);
    Label1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Processing events here lets the label and wait cursor paint before build_ blocks the event
    // loop.
    QApplication::processEvents();
    // With no build function the window shows empty text.
    const std::string text = build_ ? build_() : std::string();
    QApplication::restoreOverrideCursor();
    QString shown = to_qstring(text);
    // Windows line ends are reduced to single newlines before display.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(shown);
    Label1->hide();
    cmd_close->setEnabled(true);
    cmd_close->show();
    Combo1->setEnabled(true);
    Combo1->setFocus();
}

} // namespace sap
