#pragma once

// Registers the geography windows and the data objects they own, the shared lists included.
void registerGeography();
