// The scripts' view of the fish path movers and the editor's path sampler.
#pragma once

void BindFishMovers();
