#pragma once

#include "reports/report_window.h"

class QCheckBox;
class QGroupBox;

// Waybills per customer: the report frame with the billing and customer-type boxes, "Todos los
// clientes" and the customer grid; Buscar narrows the waybills of the range by a filter built
// from the boxes.
class w_rpt_guias_clientes : public ReportWindow
{
    Q_OBJECT
public:
    w_rpt_guias_clientes();

    // The filter the boxes ask for, in the exact form the report applies.
    static QString searchFilter(bool facturadas, bool noFacturadas, bool ventanilla, bool corporativo);

protected:
    void cb_2_clicked() override;

private:
    QCheckBox *checkBox(const QString &name, const QString &caption, bool ticked);
    QGroupBox *groupBox(const QString &name, const QString &caption);
    void cbx_todos_clientes_clicked();

    QCheckBox *cbx_todos_clientes = nullptr;
    QCheckBox *cbx_no_facturadas = nullptr;
    QCheckBox *cbx_facturadas = nullptr;
    QCheckBox *cbx_corporativo = nullptr;
    QCheckBox *cbx_ventanilla = nullptr;
    QGroupBox *gb_clientes = nullptr;
    QGroupBox *gb_guias = nullptr;
};
