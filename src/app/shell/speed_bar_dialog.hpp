#pragma once
// Choosing which buttons the speed bar shows and in which order.
#include <QStringList>
#include <vector>

#include "shell/dialog.hpp"

class QListWidget;

namespace sap {

class SpeedBarDialog : public Dialog {
    Q_OBJECT
public:
    struct Entry {
        QString key;
        QString description;
    };
    SpeedBarDialog(const Settings& s, std::vector<Entry> all, const QStringList& current, QWidget* parent = nullptr);
    // The chosen buttons in order; "|" stands for a separator.
    QStringList layout_keys() const;

    QListWidget* lst_available;
    QListWidget* lst_current;

private:
    void fill(const QStringList& current);
    void add_item(QListWidget* list, const QString& key, int row = -1);
    QString description(const QString& key) const;

    std::vector<Entry> all_;
};

} // namespace sap
