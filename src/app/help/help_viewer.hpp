#pragma once
// The program's help: HTML pages built into the program, shown with a
// contents list, a keyword search and topics opened by number.
#include <QWidget>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QSplitter;
class QTextBrowser;

namespace sap {

struct HelpTopic {
    int number = 0;
    QString file;
    QString title;
    QStringList keywords;
};

// The topics of the help, read once from the built-in list.
const std::vector<HelpTopic>& help_topics();

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the topic with this number (the contents for an unknown one).
    void show_topic(int number);
    void show_contents();
    void show_search(const QString& keyword = QString());
    QString current_title() const;

protected:
    // A tall, narrow viewer (beside the main window) shows the contents above
    // the topic; a wide one shows them side by side.
    void resizeEvent(QResizeEvent* e) override;

private:
    void fill_keywords(const QString& prefix);

    QTabWidget* tabs_;
    QListWidget* lst_contents_;
    QLineEdit* txt_keyword_;
    QListWidget* lst_keywords_;
    QTextBrowser* browser_;
    QSplitter* split_;
};

// Opens the help window (one for the whole program) at a topic.
void open_help(int topic);
// The help window, when it has been opened.
HelpViewer* help_window();

// The topic numbers the windows open with F1 or their Help button.
namespace help_topic {
inline constexpr int contents = 1;
inline constexpr int main_window = 2;
inline constexpr int marking = 3;
inline constexpr int protection = 4;
inline constexpr int user_name = 5;
inline constexpr int speed_bar = 6;
inline constexpr int starting = 7;
inline constexpr int about = 8;
inline constexpr int how_to_use_help = 9;
inline constexpr int recipe_view = 10;
inline constexpr int servings = 11;
inline constexpr int conversions = 12;
inline constexpr int quick_edit = 13;
inline constexpr int header_editor = 14;
inline constexpr int ingredient_editor = 15;
inline constexpr int directions_editor = 16;
inline constexpr int quick_amounts = 17;
inline constexpr int user_measures = 18;
inline constexpr int quick_search = 19;
inline constexpr int exporting = 20;
inline constexpr int importing = 21;
inline constexpr int recipe_selection = 22;
inline constexpr int category_chooser = 23;
inline constexpr int ingredient_search = 24;
inline constexpr int wildcard_search = 25;
inline constexpr int duplicates = 26;
inline constexpr int category_maintenance = 27;
inline constexpr int category_replacement = 28;
inline constexpr int undelete = 29;
inline constexpr int remove_deleted = 30;
inline constexpr int backup = 31;
inline constexpr int web_pages = 32;
inline constexpr int cookbooks = 33;
inline constexpr int quick_maintenance = 60;
inline constexpr int nutrition = 61;
inline constexpr int spell_checker = 34;
inline constexpr int unformatted_import = 35;
inline constexpr int print_options = 36;
inline constexpr int print_preview = 37;
inline constexpr int recipe_list = 38;
inline constexpr int cookbook_print = 39;
inline constexpr int cooking_guides = 70;
} // namespace help_topic

} // namespace sap
