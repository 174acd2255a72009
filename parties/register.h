#pragma once

// Registers the recipient and agent windows and the data objects they own, the agent list
// included.
void registerParties();
// Registers the agent drop-down list alone, for the windows of other subsystems that show it.
void registerPartyLists();
