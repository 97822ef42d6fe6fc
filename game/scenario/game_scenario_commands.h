#pragma once
// The game's own scenario commands and expectations, next to the engine's
// (AddStandardCommands):
//
//   remote KEY JSON-VALUE        a remote configuration value for the next boot (JSON only)
//   ads load|ready|never|fail    how rewarded videos behave from the next boot (and now, if running)
//   ad finish                    lets the house ad on screen play out: its countdown, then its reward
//   ad close                     presses the house ad's close button
//   consent accept|decline       presses a button of the consent dialog on screen
//   boot                         as the engine's, noting where the analytics file stood at the first boot
//
//   expect event NAME [VALUE]    a design event NAME (with VALUE) was recorded
//   expect events NAME COUNT     exactly COUNT design events NAME were recorded
//   expect no-event NAME         no design event NAME was recorded
//   expect progression Start|Complete|Fail LABEL
//
// Events are read from the profile's analytics file, counting what was written
// since the run's first boot: what the game really records, so nothing shows
// before the player accepted analytics and nothing at all after a decline.
// `ad` and `consent` go through the pointer, so a covered or missing button fails.

namespace yoink {

class ScenarioCommands;

void AddGameCommands(ScenarioCommands& commands);

}  // namespace yoink
