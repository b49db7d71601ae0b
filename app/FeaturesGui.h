#pragma once

namespace lumio {

class ClassicPage;
class HighScorePage;
class MainWindow;
class ResultFiltersGui;
struct GenerationHooks;

/// Plugs the feature pages and windows of the other subsystems into the main window.
void installFeatures(MainWindow &window);

/// Plugs the result filters into the main window: "筛选按钮", "按钮5", the command "设置辈份字" and the "▼" colour,
/// over the high-score and classic pages; `hooks` are their runs' hooks (its inputs must carry
/// `currentGenerationCharacter()`). Call it once per window: a second set would open every filter window twice.
ResultFiltersGui *installFilters(MainWindow &window, HighScorePage &highScore, ClassicPage &classic,
                                 const GenerationHooks &hooks);

} // namespace lumio
