#pragma once

#include <QString>

namespace rt {
class DataGrid;
class SearchBox;
}

class QLabel;
class QPushButton;
class QWidget;

// The controls the recipient and agent browses share.

// A button in Tahoma 10.
QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text);
// A search box label: Arial 10 bold, white on the browses' blue.
QLabel *searchLabel(QWidget *parent, const QString &name, const QString &text);
// A search box taking at most 26 characters of any kind, whose Up and Down move `list`'s selection.
rt::SearchBox *searchBox(QWidget *parent, const QString &name, rt::DataGrid *list);
