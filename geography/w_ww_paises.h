#pragma once

#include "basewindows/record_browse.h"

class QFrame;
class QLabel;

namespace rt {
class SearchBox;
}

// The country and city browse: lists countries with their cities as the two search boxes ask the
// server, opens the country form to add or change a country, and deletes the selected city (and
// its country with its last city).
class w_ww_paises : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_paises();

    // The search boxes' event: a text changed and confirmed (Enter or leaving the box) searches
    // again. Up and Down in a box move the grid's selection.
    Q_INVOKABLE virtual void modified();

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    std::optional<rt::WindowParm> selectedRecordParm() const override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    // A city another user added meanwhile keeps the country: said in words of its own.
    void deleteFailed(const DeleteResult &result) override;
    void recordDeleted(long row, DeleteOutcome outcome) override;

private:
    void createControls();
    rt::SearchBox *searchBox(const QString &name);

    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QLabel *st_2 = nullptr;
    QFrame *ole_skin = nullptr;
    rt::SearchBox *em_ciudad = nullptr;
};
