#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

// The controls the recipient and agent browses share.

// A button in Tahoma 10.
QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text);
// A search box label: Arial 10 bold, white on the browses' blue.
QLabel *searchLabel(QWidget *parent, const QString &name, const QString &text);
// A search box in Arial 10 taking at most 26 characters of any kind; its key events go to
// `keyFilter`.
QLineEdit *searchBox(QWidget *parent, const QString &name, QObject *keyFilter);
