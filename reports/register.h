#pragma once

// Registers the report windows and the data objects they own.
void registerReports();
