#include "app/Program.h"

#include "app/App.h"
#include "app/SingleInstance.h"
#include "data/ChampionsList.h"
#include "data/Random.h"
#include "data/Settings.h"
#include "frame/ScreenLayout.h"

int runProgram(HINSTANCE instance) {
    if (isAlreadyRunning(TRUE))
        return 0;
    seedRandom();

    ScreenLayout layout;
    layout.init();
    ChampionsList championsList;
    defaultChampionsList(&championsList);
    Settings settings;
    App app;
    app.create(&layout, &championsList, &settings, instance);
    // Without a main window nothing would ever post the quit message: end now instead of waiting.
    if (!app.handle())
        return 0;

    app.startup();
    app.run();
    app.shutdown();
    return 0;
}
