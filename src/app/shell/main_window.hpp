#pragma once
// The main window: the cookbook's recipes in the sorted main list with the
// total, matching and marked counters.
#include <QMainWindow>
#include <memory>

#include "store/cookbook.hpp"

class QLabel;
class QListView;

namespace sap {

class RecipeListModel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the cookbook in dir and lists it. Returns false, with the reason
    // in `error`, when there is no cookbook there.
    bool open_cookbook(const std::string& dir, QString* error = nullptr);
    Cookbook* cookbook() { return book_.get(); }

private:
    void relist();

    std::unique_ptr<Cookbook> book_;
    RecipeListModel* model_ = nullptr;
    QListView* rsw_ = nullptr;
    QLabel* lbl_total_recipes_ = nullptr;
    QLabel* matching_recipes_ = nullptr;
    QLabel* marked_recipes_ = nullptr;
    QLabel* lbl_problems_ = nullptr;
};

} // namespace sap
