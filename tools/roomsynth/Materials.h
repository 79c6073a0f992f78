/*
 * Names a fixed set of materials, each an absorption coefficient per band. Surface::absorption
 * mixes them by share, and analyseModel weights the result by surface area.
 */
#pragma once

#include "Bands.h"

namespace roomsynth
{

// Diffuse-field absorption coefficients, 62.5 Hz … 16 kHz, from the usual published tables
// (125 Hz … 4 kHz) carried one octave further on each side.
struct Material
{
    // There is one coefficient per band, from 0 (reflects everything) to 1 (open takes
    // everything). Later steps cap the value below 1 before taking logarithms or powers, so 1 is
    // allowed here.
    BandValues absorption;
};

namespace materials
{
extern const Material acousticTile;
extern const Material bed;
extern const Material brick;
extern const Material cabinets;
extern const Material carHeadliner;
extern const Material carSeats;
extern const Material carTrim;
extern const Material carpetHeavy;
extern const Material carpetThin;
extern const Material cinemaWallLining;
extern const Material concreteBare;
extern const Material concreteBlock;
extern const Material concretePainted;
extern const Material curtains;
extern const Material fabricPanels;
extern const Material garmentRails;
extern const Material glassPlate;
extern const Material glassWindow;
extern const Material gypsumBoard;
extern const Material hangingClothes;
extern const Material leatherSeats;
extern const Material linoleum;
extern const Material metalPanel;
extern const Material open;
extern const Material plaster;
extern const Material plasticSeats;
extern const Material rubberFloor;
extern const Material shelvedGoods;
extern const Material sofa;
extern const Material theaterSeats;
extern const Material tile;
extern const Material trackBed;
extern const Material woodFloor;
extern const Material woodPanel;
} // namespace materials

} // namespace roomsynth
