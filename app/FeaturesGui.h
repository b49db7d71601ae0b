#pragma once

namespace lumio {

class MainWindow;

/// Plugs the feature pages and windows of the other subsystems into the main window.
void installFeatures(MainWindow &window);

} // namespace lumio
