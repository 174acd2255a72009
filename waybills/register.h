#pragma once

// Registers the waybill windows and the data objects they own.
void registerWaybills();
