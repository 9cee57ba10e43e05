/*
 * Shows the program's built-in HTML help in one top-level window. help_topics reads the topic list
 * from the resource file once, and every other part looks topics up in it by number: the contents
 * tab lists titles, the search tab lists keywords filtered by prefix, and both keep the topic
 * number in Qt::UserRole for show_topic. open_help keeps a single viewer behind a QPointer,
 * creating it on first use and reusing it until it is closed and deleted.
 */
#include "help/help_viewer.hpp"

#include "shell/app_style.hpp"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>
#include <map>

namespace sap {

const std::vector<HelpTopic>& help_topics() {
    // The lambda runs only on the first call; if the resource cannot be opened, the list stays
    // empty for the rest of the run.
    static const std::vector<HelpTopic> topics = [] {
        std::vector<HelpTopic> out;
        QFile f(QStringLiteral(":/help/topics.txt"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            // Each line is number|file|title|keywords, so "21|import.html|Importing|import, files"
            // gives topic 21 with two keywords; fields past the fourth are ignored, shorter lines
            // are skipped, and a non-numeric number becomes 0.
            const QStringList parts = line.split(QLatin1Char('|'));
            if (parts.size() < 4) continue;
            HelpTopic t;
            t.number = parts[0].toInt();
            t.file = parts[1];
            t.title = parts[2];
            for (const QString& k : parts[3].split(QLatin1Char(','))) t.keywords << k.trimmed();
            out.push_back(t);
        }
        return out;
    }();
    return topics;
}

namespace {
// Linear search where, with duplicate numbers, the first listed topic wins; the pointer points
// into the static vector, so it stays valid.
const HelpTopic* topic_by_number(int n) {
    for (const auto& t : help_topics())
        if (t.number == n) return &t;
    return nullptr;
}
} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("help_viewer"));
    setWindowTitle(QStringLiteral("The Saporia 2000 Help"));
    auto* split = new QSplitter(this);
    split_ = split;
    tabs_ = new QTabWidget(split);
    tabs_->setObjectName(QStringLiteral("tab_help"));

    lst_contents_ = new QListWidget();
    lst_contents_->setObjectName(QStringLiteral("lst_contents"));
    for (const auto& t : help_topics()) {
        auto* item = new QListWidgetItem(t.title, lst_contents_);
        item->setData(Qt::UserRole, t.number);
    }
    tabs_->addTab(lst_contents_, QStringLiteral("&Contents"));

    auto* search = new QWidget();
    auto* sl = new QVBoxLayout(search);
    sl->addWidget(new QLabel(QStringLiteral("Type the first letters of a word:"), search));
    txt_keyword_ = new QLineEdit(search);
    txt_keyword_->setObjectName(QStringLiteral("txt_keyword"));
    sl->addWidget(txt_keyword_);
    lst_keywords_ = new QListWidget(search);
    lst_keywords_->setObjectName(QStringLiteral("lst_keywords"));
    sl->addWidget(lst_keywords_);
    tabs_->addTab(search, QStringLiteral("&Search"));

    browser_ = new QTextBrowser(split);
    browser_->setObjectName(QStringLiteral("txt_help"));
    browser_->setSearchPaths({QStringLiteral(":/help")});
    // Index 1 is the browser, so it takes the extra space when the splitter grows.
    split->setStretchFactor(1, 3);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    connect(lst_contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { show_topic(item->data(Qt::UserRole).toInt()); });
    connect(txt_keyword_, &QLineEdit::textChanged, this, &HelpViewer::fill_keywords);
    auto open_keyword = [this](QListWidgetItem* item) {
        if (item) show_topic(item->data(Qt::UserRole).toInt());
    };
    // Activation (Enter or double-click) and a single click both open a keyword's topic.
    connect(lst_keywords_, &QListWidget::itemActivated, this, open_keyword);
    connect(lst_keywords_, &QListWidget::itemClicked, this, open_keyword);
    // An empty prefix matches every keyword, so the search list starts full.
    fill_keywords(QString());
    resize(760, 520);
    show_contents();
}

void HelpViewer::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Example: at 500 wide by 800 tall the splitter turns vertical with sizes 266 and 534; sizes
    // are reset only when the orientation flips, so a dragged splitter keeps its place through
    // ordinary resizes.
    const Qt::Orientation wanted = width() < height() ? Qt::Vertical : Qt::Horizontal;
    if (split_->orientation() == wanted) return;
    split_->setOrientation(wanted);
    const int along = wanted == Qt::Vertical ? height() : width();
    split_->setSizes({along / 3, along - along / 3});
}

void HelpViewer::fill_keywords(const QString& prefix) {
    // The multimap keyed on the lowercased keyword sorts the list without regard to case and keeps
    // one row per topic when several topics share a keyword; rows show the lowercased text.
    std::multimap<QString, int> sorted;
    for (const auto& t : help_topics())
        for (const QString& k : t.keywords)
            if (k.startsWith(prefix, Qt::CaseInsensitive)) sorted.emplace(k.toLower(), t.number);
    lst_keywords_->clear();
    for (const auto& [k, n] : sorted) {
        auto* item = new QListWidgetItem(k, lst_keywords_);
        item->setData(Qt::UserRole, n);
    }
    // The first match is made current so the list has a selection whenever it is not empty.
    if (lst_keywords_->count() > 0) lst_keywords_->setCurrentRow(0);
}

void HelpViewer::show_topic(int number) {
    const HelpTopic* t = topic_by_number(number);
    // An unknown number falls back to the contents topic; if even that is missing, the browser is
    // left as it was.
    if (!t) t = topic_by_number(help_topic::contents);
    if (!t) return;
    browser_->setSource(QUrl(QStringLiteral("qrc:/help/") + t->file));
    // Keeps the contents list's selection in step with the page shown, also when the page was
    // opened by number or from the search tab.
    for (int i = 0; i < lst_contents_->count(); ++i)
        if (lst_contents_->item(i)->data(Qt::UserRole).toInt() == t->number) lst_contents_->setCurrentRow(i);
}

void HelpViewer::show_contents() {
    tabs_->setCurrentIndex(0);
    show_topic(help_topic::contents);
}

void HelpViewer::show_search(const QString& keyword) {
    tabs_->setCurrentIndex(1);
    // Setting the text runs fill_keywords through textChanged, so the list is already filtered
    // when the tab shows.
    txt_keyword_->setText(keyword);
    txt_keyword_->setFocus();
}

QString HelpViewer::current_title() const { return browser_->documentTitle(); }

namespace {
QPointer<HelpViewer>& the_viewer() {
    // QPointer becomes null when the viewer is deleted, which WA_DeleteOnClose does on close, so
    // the next open_help builds a new window.
    static QPointer<HelpViewer> v;
    return v;
}
} // namespace

HelpViewer* help_window() { return the_viewer().data(); }

void open_help(int topic) {
    QPointer<HelpViewer>& v = the_viewer();
    if (!v) {
        v = new HelpViewer();
        v->setAttribute(Qt::WA_DeleteOnClose);
        // Beside the main window, so that the help and what it explains show together.
        const QWidget* main = nullptr;
        // The last visible top-level widget named fmain is used; without one, the viewer is placed
        // beside the active window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("fmain") && w->isVisible()) main = w;
        place_beside(v, main ? main : QApplication::activeWindow());
    }
    // Every call shows the topic, then shows, raises and activates the window, so an existing
    // viewer also comes to the front.
    v->show_topic(topic);
    v->show();
    v->raise();
    v->activateWindow();
}

} // namespace sap
