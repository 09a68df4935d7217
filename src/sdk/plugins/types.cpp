/*
 * Ties the plug-ins' C++ types to the text names by which reflection knows them, all through one
 * module object that lives for the length of the call.
 */
#include "sdk/plugins/types.h"

#include "sdk/plugins/stand_ins/screens.h"
#include "sdk/plugins/stand_ins/settings.h"
#include "sdk/plugins/web_views/video_player.h"

namespace plugins {

void RegisterPluginTypes() {
    engine::TypeModule types("StandIns");
    // The pairs are written by hand, so a new enumerator has no name until it is added here too.
    types.AddEnum<Answer>("StandIns.Answer",
                          {{"Success", Answer::Success}, {"Failure", Answer::Failure}, {"Silence", Answer::Silence}});
    types.AddEnum<AdOutcome>(
        "StandIns.AdOutcome",
        {{"Shows", AdOutcome::Shows}, {"NoFill", AdOutcome::NoFill}, {"FailsToShow", AdOutcome::FailsToShow}});
    types.AddEnum<Viewer>("StandIns.Viewer", {{"Player", Viewer::Player},
                                              {"Watches", Viewer::Watches},
                                              {"Skips", Viewer::Skips},
                                              {"Clicks", Viewer::Clicks}});
    types.Add<AnswerSettings>("StandIns.AnswerSettings");
    types.Add<AdSettings>("StandIns.AdSettings");
    types.Add<DeviceSettings>("StandIns.DeviceSettings");
    // Its fields are of the three struct types registered just above.
    types.Add<StandInSettings>("StandIns.StandInSettings");

    // The base goes before the two screens whose descriptions name it as their base.
    types.Add<StandInScreen>("StandIns.StandInScreen");
    types.Add<AdScreen>("StandIns.AdScreen");
    types.Add<PrivacyScreen>("StandIns.PrivacyScreen");
    types.Add<VideoPlayer>("Plugins.VideoPlayer");
}

}  // namespace plugins
