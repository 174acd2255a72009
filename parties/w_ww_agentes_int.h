#pragma once

#include <cstdint>

#include "basewindows/record_browse.h"

class QLabel;

namespace rt {
class SearchBox;
}

// The agent browse: every agent by number, narrowed in memory to the agents whose description
// begins with the search box's text. Agregar and Modificar open the agent form, Borrar deletes
// the selected agent (its zones stay on file).
class w_ww_agentes_int : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_agentes_int();

    // 1 from Agregar until the next activation has read the list again.
    std::int32_t max1 = 0;

    // The search box's key released filters the list (its Up and Down move the selection).
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    std::optional<rt::WindowParm> selectedRecordParm() const override;
    void formOpened(Step step) override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    void recordDeleted(long row, DeleteOutcome outcome) override;

private:
    void createControls();

    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QWidget *ole_skin = nullptr;
};
