/*
 * Handles the Seleccionar click of the destination contact browse: callop decides whether the
 * window just closes or the contact is first written into the waybill form.
 */
#include "customers/w_ww_destinos_contactos.h"

#include "globals/colours.h"
#include "customers/contact_dataobjects.h"
#include "customers/waybill_pick.h"

w_ww_destinos_contactos::w_ww_destinos_contactos() : w_ww_contactos(kWwContactosDestinos, colours::kCompanyRed) {}

void w_ww_destinos_contactos::cb_1_clicked()
{
    const std::optional<long> contacto = selectedContact();
    // Without a selected contact the click does nothing, whatever callop holds.
    if (!contacto)
        return;
    if (callop == QLatin1String("GUIAS") || callop == QLatin1String("GUIAS_NEW")) {
        closeWindow();
    } else if (callop == QLatin1String("GUIASINT")) {
        // with no waybill form open nothing is written and the window stays
        if (pickContactIntoWaybill(*contacto))
            closeWindow();
    }
}
