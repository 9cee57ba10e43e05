#include "shell/main_window.hpp"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

#include "shell/qtext.hpp"
#include "shell/recipe_list_model.hpp"

namespace sap {

namespace {
QLabel* counter(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(60);
    return l;
}
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fmain"));
    setWindowTitle(QStringLiteral("The Saporia 2000"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    rsw_ = new QListView(central);
    rsw_->setObjectName(QStringLiteral("rsw"));
    rsw_->setUniformItemSizes(true);
    rsw_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The mark stands in column 42 of every row, so the list needs fixed-width letters.
    rsw_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    model_ = new RecipeListModel(this);
    rsw_->setModel(model_);
    layout->addWidget(rsw_, 1);

    auto* counters = new QGridLayout();
    counters->addWidget(new QLabel(QStringLiteral("Total Recipes"), central), 0, 0);
    lbl_total_recipes_ = counter(central, "lbl_total_recipes");
    counters->addWidget(lbl_total_recipes_, 0, 1);
    counters->addWidget(new QLabel(QStringLiteral("Matching Recipes"), central), 0, 2);
    matching_recipes_ = counter(central, "matching_recipes");
    counters->addWidget(matching_recipes_, 0, 3);
    counters->addWidget(new QLabel(QStringLiteral("Marked Recipes"), central), 0, 4);
    marked_recipes_ = counter(central, "marked_recipes");
    counters->addWidget(marked_recipes_, 0, 5);
    counters->setColumnStretch(6, 1);
    layout->addLayout(counters);

    lbl_problems_ = new QLabel(central);
    lbl_problems_->setObjectName(QStringLiteral("lbl_hint"));
    lbl_problems_->setWordWrap(true);
    layout->addWidget(lbl_problems_);

    setCentralWidget(central);
    resize(640, 560);
}

MainWindow::~MainWindow() = default;

bool MainWindow::open_cookbook(const std::string& dir, QString* error) {
    auto book = std::make_unique<Cookbook>(dir);
    Problems problems;
    try {
        book->load_categories();
        book->load_index({}, &problems);
        book->collect_active_categories();
        book->ensure_slot_files();
    } catch (const StoreError& e) {
        if (error) *error = to_qstring(e.what());
        return false;
    }
    book_ = std::move(book);
    QStringList lines;
    for (const auto& p : problems) lines << to_qstring(p);
    lbl_problems_->setText(lines.join(QLatin1Char('\n')));
    relist();
    return true;
}

void MainWindow::relist() {
    model_->set_rows(book_.get(), book_->sorted_live_records());
    lbl_total_recipes_->setText(QString::number(book_->total_recipes));
    matching_recipes_->setText(QString::number(model_->rowCount()));
    marked_recipes_->setText(QString::number(book_->marked_count));
    if (model_->rowCount() > 0) rsw_->setCurrentIndex(model_->index(0));
}

} // namespace sap
