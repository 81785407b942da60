#pragma once
// How long the campaign runs: its short form, unless the environment variable VRX_ENDURANCE is set
// (./test --endurance sets it), then the long form.

int CampaignLength(int shortForm, int longForm);
