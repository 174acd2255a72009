#pragma once

namespace gallery {

// The data objects the gallery shows: a waybill grid ("d_galeria_guias"), a waybill form
// ("d_galeria_ficha", argument guia), their drop-down list of countries ("d_galeria_paises") and
// a report of waybills by customer ("d_galeria_reporte").
void registerGalleryObjects();

} // namespace gallery
