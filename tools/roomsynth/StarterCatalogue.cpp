#include "StarterCatalogue.h"

namespace roomsynth
{
namespace
{
using namespace materials;

Surface of (std::vector<std::pair<Material, double>> parts)
{
    return Surface { std::move (parts) };
}

RoomModel auditorium()
{
    RoomModel m;
    m.size = { 20.0, 16.0, 7.0 };
    m.source = { 2.5, 8.0, 1.5 };
    m.listener = { 11.0, 6.5, 1.2 };
    m.surfaces = { of ({ { woodPanel, 0.7 }, { plaster, 0.3 } }),           // stage wall
                   of ({ { fabricPanels, 0.5 }, { plaster, 0.5 } }),        // back wall
                   of ({ { plaster, 0.6 }, { woodPanel, 0.3 }, { fabricPanels, 0.1 } }),
                   of ({ { plaster, 0.6 }, { woodPanel, 0.3 }, { fabricPanels, 0.1 } }),
                   of ({ { theaterSeats, 0.6 }, { woodFloor, 0.4 } }),
                   of ({ { gypsumBoard, 0.7 }, { acousticTile, 0.3 } }) };
    m.scattering = 0.5;
    m.jitterMs = 0.1;
    m.noise = { -85.0, -4.0, 40.0, {} };
    m.seed = 101;
    return m;
}

RoomModel backSeat()
{
    // A taxi's back seat: leather, rubber mats and a glass roof keep the middle and the top from
    // dying much faster than the bass, which the thin steel of the doors and the roof takes instead.
    RoomModel m;
    m.size = { 2.6, 1.45, 1.1 };
    m.source = { 1.0, 0.45, 0.85 };   // the driver's head
    m.listener = { 2.0, 1.0, 0.85 };  // the passenger behind
    m.surfaces = { of ({ { glassPlate, 0.6 }, { carTrim, 0.4 } }),         // windscreen and dashboard
                   of ({ { leatherSeats, 0.6 }, { glassPlate, 0.4 } }),    // rear bench and rear window
                   of ({ { glassPlate, 0.5 }, { carTrim, 0.3 }, { carHeadliner, 0.2 } }),
                   of ({ { glassPlate, 0.5 }, { carTrim, 0.3 }, { carHeadliner, 0.2 } }),
                   of ({ { rubberFloor, 0.5 }, { leatherSeats, 0.5 } }),
                   of ({ { carHeadliner, 0.5 }, { glassPlate, 0.5 } }) };
    m.scattering = 0.6;
    m.jitterMs = 0.05;
    m.noise = { -74.0, -5.0, 40.0, {} };
    m.seed = 102;
    return m;
}

RoomModel bedroom()
{
    RoomModel m;
    m.size = { 4.2, 3.6, 2.5 };
    m.source = { 1.2, 1.0, 1.5 };
    m.listener = { 3.0, 2.4, 1.1 };
    m.surfaces = { of ({ { glassWindow, 0.3 }, { curtains, 0.4 }, { gypsumBoard, 0.3 } }),
                   of ({ { gypsumBoard, 0.6 }, { cabinets, 0.4 } }),       // wardrobe
                   of ({ { gypsumBoard, 0.85 }, { sofa, 0.15 } }),
                   of ({ { gypsumBoard, 0.9 }, { woodPanel, 0.1 } }),
                   of ({ { carpetHeavy, 0.55 }, { bed, 0.35 }, { woodFloor, 0.1 } }),
                   of ({ { gypsumBoard, 1.0 } }) };
    m.scattering = 0.4;
    m.noise = { -83.0, -3.0, 40.0, {} };
    m.seed = 103;
    return m;
}

RoomModel classroom()
{
    RoomModel m;
    m.size = { 9.0, 7.5, 3.0 };
    m.source = { 1.5, 3.7, 1.6 };   // the teacher at the board
    m.listener = { 6.0, 2.5, 1.2 };
    m.surfaces = { of ({ { plaster, 0.7 }, { glassPlate, 0.3 } }),
                   of ({ { plaster, 0.5 }, { woodPanel, 0.5 } }),
                   of ({ { glassWindow, 0.6 }, { plaster, 0.4 } }),
                   of ({ { plaster, 0.8 }, { woodPanel, 0.2 } }),
                   of ({ { linoleum, 0.7 }, { plasticSeats, 0.3 } }),
                   of ({ { plaster, 0.6 }, { acousticTile, 0.4 } }) };
    m.scattering = 0.4;
    m.noise = { -80.0, -4.0, 40.0, {} };
    m.seed = 104;
    return m;
}

RoomModel concreteStairwell()
{
    // Two smooth painted walls 2.4 m apart run the height of the shaft, with the flights between
    // them: what crosses squarely keeps crossing, while the steps, doors and the shaft going on up
    // above the third floor break up and let out what travels any other way.
    RoomModel m;
    m.size = { 2.4, 5.0, 9.0 };
    m.source = { 1.1, 1.2, 1.6 };
    m.listener = { 1.3, 3.8, 4.6 };  // on the landing one flight up
    m.surfaces = { of ({ { concretePainted, 1.0 } }),
                   of ({ { concretePainted, 1.0 } }),
                   of ({ { concreteBlock, 0.5 }, { woodPanel, 0.3 }, { metalPanel, 0.2 } }),  // doors
                   of ({ { concreteBlock, 0.5 }, { glassWindow, 0.3 }, { metalPanel, 0.2 } }), // the shaft's window
                   of ({ { concreteBare, 0.6 }, { rubberFloor, 0.4 } }),                       // treads
                   of ({ { open, 0.8 }, { concretePainted, 0.2 } }) };                         // the shaft goes on up
    m.scattering = 0.6;  // steps and railings
    m.jitterMs = 0.08;
    m.flutter = { 0, 0.01, 0.02 };
    m.noise = { -85.0, -3.0, 40.0, {} };
    m.seed = 105;
    return m;
}

RoomModel dryCleaners()
{
    RoomModel m;
    m.size = { 6.0, 4.5, 3.0 };
    m.source = { 1.5, 2.2, 1.6 };    // at the counter
    m.listener = { 4.5, 2.0, 1.5 };  // among the garment rails
    m.surfaces = { of ({ { glassWindow, 0.7 }, { woodPanel, 0.3 } }),
                   of ({ { garmentRails, 0.9 }, { gypsumBoard, 0.1 } }),
                   of ({ { garmentRails, 0.6 }, { gypsumBoard, 0.4 } }),
                   of ({ { garmentRails, 0.5 }, { gypsumBoard, 0.5 } }),
                   of ({ { linoleum, 0.7 }, { garmentRails, 0.3 } }),
                   of ({ { acousticTile, 0.2 }, { gypsumBoard, 0.8 } }) };
    m.pathTransmission = { 1.0, 1.0, 0.92, 0.75, 0.5, 0.35, 0.28, 0.22, 0.2 };
    m.scattering = 0.7;
    m.jitterMs = 0.2;
    m.noise = { -67.0, -4.0, 40.0, { { 120.0, -6.0 } } }; // the conveyor's motor
    m.leakHz = 40.0; // the shop door, propped open
    m.seed = 106;
    return m;
}

RoomModel iceCreamParlor()
{
    // A narrow corner shop: hard counters, glass and tile all round, but small, and the stools,
    // the queue and the tiled ceiling keep it short.
    RoomModel m;
    m.size = { 5.5, 4.0, 2.9 };
    m.source = { 1.6, 2.2, 1.5 };    // behind the counter
    m.listener = { 3.9, 1.6, 1.2 };
    m.surfaces = { of ({ { glassPlate, 0.8 }, { woodPanel, 0.2 } }),      // shop window
                   of ({ { tile, 0.6 }, { metalPanel, 0.4 } }),          // freezers
                   of ({ { tile, 0.5 }, { glassPlate, 0.5 } }),          // display cases
                   of ({ { plaster, 0.6 }, { woodPanel, 0.4 } }),        // booths
                   of ({ { tile, 0.7 }, { plasticSeats, 0.2 }, { sofa, 0.1 } }),   // stools and the queue
                   of ({ { acousticTile, 1.0 } }) };
    m.scattering = 0.45;
    m.flutter = { 0, 0.24, 0.02 };
    m.noise = { -84.0, -3.0, 40.0, { { 60.0, -10.0 }, { 180.0, -14.0 } } }; // freezer compressors
    m.seed = 107;
    return m;
}

RoomModel kitchenPantry()
{
    RoomModel m;
    m.size = { 1.6, 1.3, 2.4 };
    m.source = { 0.5, 0.6, 1.5 };
    m.listener = { 1.2, 0.7, 1.6 };
    m.surfaces = { of ({ { shelvedGoods, 0.8 }, { gypsumBoard, 0.2 } }),
                   of ({ { shelvedGoods, 0.8 }, { woodPanel, 0.2 } }),   // door
                   of ({ { shelvedGoods, 0.7 }, { gypsumBoard, 0.3 } }),
                   of ({ { shelvedGoods, 0.7 }, { gypsumBoard, 0.3 } }),
                   of ({ { woodFloor, 1.0 } }),
                   of ({ { gypsumBoard, 1.0 } }) };
    m.scattering = 0.6;
    m.jitterMs = 0.08;
    m.noise = { -81.0, -3.0, 40.0, { { 60.0, -12.0 } } };
    m.seed = 108;
    return m;
}

RoomModel kitchen()
{
    // An older house: the outside wall and the ceiling are plaster on masonry, so the bass lasts as
    // long as the middle; only the partitions are drywall.
    RoomModel m;
    m.size = { 4.5, 3.6, 2.6 };
    m.source = { 1.2, 1.4, 1.5 };
    m.listener = { 3.3, 2.2, 1.4 };
    m.surfaces = { of ({ { cabinets, 0.6 }, { tile, 0.4 } }),               // counter run and splashback
                   of ({ { plaster, 0.4 }, { glassWindow, 0.3 }, { curtains, 0.3 } }),     // the outside wall
                   of ({ { cabinets, 0.5 }, { metalPanel, 0.2 }, { gypsumBoard, 0.3 } }),
                   of ({ { gypsumBoard, 0.5 }, { woodPanel, 0.2 }, { shelvedGoods, 0.3 } }),
                   of ({ { tile, 0.45 }, { woodPanel, 0.15 }, { carpetHeavy, 0.25 }, { sofa, 0.15 } }),  // rug, cushioned chairs
                   of ({ { plaster, 1.0 } }) };
    m.scattering = 0.4;
    m.noise = { -88.0, -3.0, 40.0, { { 60.0, -12.0 } } }; // the refrigerator
    m.leakHz = 40.0; // open to the dining room
    m.seed = 109;
    return m;
}

RoomModel laundromat()
{
    // A narrow shop: the plate-glass front and the block back wall face each other bare, while the
    // rows of machines, the baskets of clothes and the tiled ceiling break up everything else.
    RoomModel m;
    m.size = { 12.0, 4.5, 3.0 };
    m.source = { 3.0, 2.0, 1.5 };
    m.listener = { 5.5, 2.6, 1.3 };
    m.surfaces = { of ({ { glassPlate, 0.9 }, { woodPanel, 0.1 } }),       // shop front
                   of ({ { concretePainted, 0.8 }, { metalPanel, 0.2 } }),  // back wall and its door
                   of ({ { metalPanel, 0.5 }, { hangingClothes, 0.3 }, { concreteBlock, 0.2 } }),  // washers, baskets
                   of ({ { metalPanel, 0.5 }, { hangingClothes, 0.3 }, { concreteBlock, 0.2 } }),  // dryers, folding tables
                   of ({ { tile, 0.8 }, { plasticSeats, 0.2 } }),
                   of ({ { acousticTile, 1.0 } }) };
    m.scattering = 0.7;
    m.flutter = { 0, 0.18, 0.02 };  // smooth glass and painted block: most of each slap comes back
    m.noise = { -80.0, -2.0, 40.0, { { 60.0, -10.0 }, { 120.0, -12.0 } } }; // machines running
    m.seed = 110;
    return m;
}

RoomModel livingRoom()
{
    RoomModel m;
    m.size = { 6.0, 4.5, 2.6 };
    m.source = { 1.5, 2.2, 1.2 };
    m.listener = { 4.5, 2.5, 1.1 };  // on the sofa
    m.surfaces = { of ({ { glassWindow, 0.4 }, { curtains, 0.3 }, { gypsumBoard, 0.3 } }),
                   of ({ { gypsumBoard, 0.5 }, { shelvedGoods, 0.5 } }),  // bookshelves
                   of ({ { gypsumBoard, 0.7 }, { sofa, 0.3 } }),
                   of ({ { gypsumBoard, 0.9 }, { woodPanel, 0.1 } }),
                   of ({ { woodFloor, 0.5 }, { carpetHeavy, 0.35 }, { sofa, 0.15 } }),
                   of ({ { plaster, 1.0 } }) };  // plaster on the slab: it leaves the bass alone
    m.scattering = 0.45;
    m.noise = { -81.0, -4.0, 40.0, {} };
    m.leakHz = 45.0; // the wide doorway to the hall
    m.seed = 111;
    return m;
}

RoomModel longHallway()
{
    RoomModel m;
    m.size = { 30.0, 2.1, 2.7 };
    m.source = { 4.0, 0.8, 1.6 };
    m.listener = { 9.0, 1.4, 1.5 };
    // Plastered masonry with a door every few metres: the doors' panels are all that take the bass.
    m.surfaces = { of ({ { plaster, 0.7 }, { woodPanel, 0.3 } }),
                   of ({ { plaster, 0.7 }, { woodPanel, 0.3 } }),
                   of ({ { plaster, 0.67 }, { woodPanel, 0.3 }, { fabricPanels, 0.03 } }),  // doors, notice boards
                   of ({ { plaster, 0.67 }, { woodPanel, 0.3 }, { fabricPanels, 0.03 } }),
                   of ({ { linoleum, 1.0 } }),
                   of ({ { plaster, 1.0 } }) };
    m.scattering = 0.25;
    m.earlyMs = 180.0;  // the far end's echoes belong to the hallway
    m.flutter = { 1, 0.05, 0.02 };
    m.noise = { -77.0, -3.0, 40.0, {} };
    m.seed = 112;
    return m;
}

RoomModel movieTheater()
{
    // Lined as cinemas are: deep enough behind the fabric that the bass dies with the dialogue.
    RoomModel m;
    m.size = { 22.0, 15.0, 9.0 };
    m.source = { 1.0, 7.5, 4.5 };    // behind the screen
    m.listener = { 12.0, 7.0, 1.2 };
    m.surfaces = { of ({ { cinemaWallLining, 1.0 } }),
                   of ({ { cinemaWallLining, 0.9 }, { glassWindow, 0.1 } }),  // projection ports
                   of ({ { cinemaWallLining, 0.8 }, { gypsumBoard, 0.2 } }),
                   of ({ { cinemaWallLining, 0.8 }, { gypsumBoard, 0.2 } }),
                   of ({ { theaterSeats, 0.8 }, { carpetHeavy, 0.2 } }),
                   of ({ { acousticTile, 0.6 }, { gypsumBoard, 0.4 } }) };
    m.scattering = 0.5;
    m.noise = { -83.0, -4.0, 40.0, {} };
    m.seed = 113;
    return m;
}

RoomModel parkStreetPlatform()
{
    RoomModel m;
    m.size = { 120.0, 16.0, 6.5 };
    m.source = { 30.0, 4.0, 1.6 };
    m.listener = { 42.0, 3.0, 1.6 };
    m.surfaces = { of ({ { open, 0.5 }, { concretePainted, 0.5 } }),   // tunnel mouths
                   of ({ { open, 0.5 }, { concretePainted, 0.5 } }),
                   of ({ { tile, 0.7 }, { concreteBare, 0.3 } }),
                   of ({ { concreteBare, 0.6 }, { tile, 0.4 } }),
                   of ({ { concreteBare, 0.5 }, { trackBed, 0.5 } }),
                   of ({ { concretePainted, 0.5 }, { metalPanel, 0.5 } }) };  // cladding over the tracks takes the rumble
    m.scattering = 0.7;  // columns, benches, stairs
    m.jitterMs = 0.3;
    m.noise = { -76.0, -4.0, 40.0, { { 60.0, -14.0 } } }; // distant trains and fans
    m.seed = 114;
    return m;
}

RoomModel redLineTrain()
{
    RoomModel m;
    m.size = { 20.0, 2.9, 2.1 };
    m.source = { 6.0, 0.9, 1.6 };    // a standing passenger
    m.listener = { 9.5, 1.8, 1.2 };  // seated across the aisle
    m.surfaces = { of ({ { metalPanel, 0.6 }, { glassPlate, 0.4 } }),
                   of ({ { metalPanel, 0.6 }, { glassPlate, 0.4 } }),
                   of ({ { glassPlate, 0.45 }, { metalPanel, 0.35 }, { plasticSeats, 0.2 } }),
                   of ({ { glassPlate, 0.45 }, { metalPanel, 0.35 }, { plasticSeats, 0.2 } }),
                   of ({ { rubberFloor, 0.7 }, { plasticSeats, 0.3 } }),
                   of ({ { metalPanel, 0.8 }, { plasticSeats, 0.2 } }) };
    m.scattering = 0.35;
    m.flutter = { 1, 0.04, 0.015 };
    m.resonances = { { 410.0, 1.0, -34.0 }, { 1150.0, 0.9, -30.0 }, { 1870.0, 0.8, -32.0 },
                     { 2630.0, 0.7, -33.0 }, { 3480.0, 0.6, -35.0 } }; // the car body's panels
    m.noise = { -66.0, -4.0, 40.0, { { 60.0, -12.0 } } }; // motors and blowers
    m.seed = 115;
    return m;
}

RoomModel schoolGym()
{
    RoomModel m;
    m.size = { 32.0, 20.0, 8.0 };
    m.source = { 8.0, 10.0, 1.6 };
    m.listener = { 20.0, 7.0, 1.6 };
    m.surfaces = { of ({ { concreteBlock, 0.8 }, { woodPanel, 0.2 } }),  // bleachers
                   of ({ { concreteBlock, 0.8 }, { woodPanel, 0.2 } }),
                   of ({ { concreteBlock, 0.7 }, { glassWindow, 0.1 }, { woodPanel, 0.2 } }),
                   of ({ { concreteBlock, 0.7 }, { glassWindow, 0.1 }, { woodPanel, 0.2 } }),
                   of ({ { woodFloor, 0.9 }, { sofa, 0.1 } }),              // mats
                   of ({ { fabricPanels, 0.4 }, { concretePainted, 0.6 } }) };  // panels fixed to the concrete roof leave the bass
    m.scattering = 0.5;
    m.jitterMs = 0.2;
    m.flutter = { 1, 0.3, 0.05 };
    m.noise = { -82.0, -4.0, 40.0, {} };
    m.seed = 116;
    return m;
}

RoomModel showerStall()
{
    RoomModel m;
    m.size = { 0.95, 0.95, 2.2 };
    m.source = { 0.45, 0.5, 1.6 };
    m.listener = { 0.7, 0.3, 1.5 };
    // A glass cubicle against the tiled wall: glass takes a little more of the middle than tile does
    // and no more of the top, so the stall rings evenly instead of mainly around 1 kHz.
    m.surfaces = { of ({ { tile, 1.0 } }),
                   of ({ { glassPlate, 0.9 }, { metalPanel, 0.1 } }),
                   of ({ { glassPlate, 0.9 }, { metalPanel, 0.1 } }),
                   of ({ { glassPlate, 0.9 }, { metalPanel, 0.1 } }),   // door
                   of ({ { tile, 0.9 }, { metalPanel, 0.1 } }),
                   of ({ { plaster, 1.0 } }) };
    m.scattering = 0.15;
    m.jitterMs = 0.02;
    m.noise = { -84.0, -3.0, 40.0, {} };
    m.leakHz = 30.0; // the gap above the door
    m.seed = 117;
    return m;
}

RoomModel tiledBathroom()
{
    RoomModel m;
    m.size = { 2.8, 2.3, 2.5 };
    m.source = { 0.6, 0.7, 1.6 };    // at the basin
    m.listener = { 0.9, 1.6, 1.2 };  // on the edge of the bath
    m.surfaces = { of ({ { tile, 0.8 }, { glassPlate, 0.2 } }),   // mirror
                   of ({ { tile, 0.9 }, { woodPanel, 0.1 } }),    // door
                   of ({ { tile, 1.0 } }),
                   of ({ { tile, 0.8 }, { curtains, 0.2 } }),     // towels, shower curtain
                   of ({ { tile, 1.0 } }),
                   of ({ { plaster, 0.85 }, { gypsumBoard, 0.15 } }) };  // the slab, and a box round the fan's duct
    m.scattering = 0.25;
    m.jitterMs = 0.03;
    m.noise = { -86.0, -3.0, 40.0, { { 120.0, -15.0 } } }; // extractor fan
    m.leakHz = 18.0; // the gap under the door and the fan's duct
    m.seed = 118;
    return m;
}

RoomModel twoCarGarage()
{
    // The bare block side walls face each other across the empty bays and slap; the steel door,
    // the shelving, the insulated ceiling and the car in the other bay take the rest.
    RoomModel m;
    m.size = { 6.5, 6.2, 2.7 };
    m.source = { 3.0, 2.4, 1.5 };
    m.listener = { 3.6, 3.9, 1.5 };
    m.surfaces = { of ({ { metalPanel, 1.0 } }),                             // the door
                   of ({ { concreteBlock, 0.3 }, { shelvedGoods, 0.7 } }),  // shelving
                   of ({ { concretePainted, 0.9 }, { woodPanel, 0.1 } }),
                   of ({ { concretePainted, 0.9 }, { woodPanel, 0.1 } }),
                   of ({ { concreteBare, 0.8 }, { carSeats, 0.2 } }),       // the parked car
                   of ({ { gypsumBoard, 0.3 }, { acousticTile, 0.7 } }) };  // bare insulation between the joists
    // Flat door, slab and shelf fronts scatter little. The slap loses a little more at each side
    // wall, to the bench and the tools hung there, and so is over in about the time the rest is:
    // with nearly all of it kept, the middle octaves would ring on for seconds after the room.
    m.scattering = 0.3;
    m.flutter = { 1, 0.08, 0.02 };
    m.noise = { -76.0, -4.0, 40.0, {} }; // the street outside
    m.seed = 119;
    return m;
}

RoomModel wineBar()
{
    RoomModel m;
    m.size = { 9.0, 6.0, 3.2 };
    m.source = { 2.5, 3.0, 1.3 };
    m.listener = { 5.5, 2.2, 1.2 };
    m.surfaces = { of ({ { curtains, 0.5 }, { glassWindow, 0.5 } }),
                   of ({ { shelvedGoods, 0.7 }, { woodPanel, 0.3 } }),  // wine racks
                   of ({ { brick, 0.5 }, { sofa, 0.5 } }),              // banquettes
                   of ({ { woodPanel, 0.6 }, { sofa, 0.4 } }),
                   of ({ { woodFloor, 0.7 }, { carpetThin, 0.3 } }),
                   of ({ { acousticTile, 0.25 }, { woodPanel, 0.75 } }) };  // boarded, with panels over the bar
    m.scattering = 0.6;
    m.jitterMs = 0.15;
    m.noise = { -81.0, -4.0, 40.0, { { 60.0, -12.0 } } }; // the wine fridge
    m.seed = 120;
    return m;
}

StarterRoom entry (const char* fileName, const char* name, const char* type, const char* kind, double seconds, RoomModel model)
{
    return StarterRoom { fileName, name, type, kind, seconds, std::move (model) };
}
} // namespace

const std::vector<StarterRoom>& starterRooms()
{
    static const std::vector<StarterRoom> rooms {
        entry ("auditorium.ekkora", "Auditorium", "reverb", "standard", 1.35, auditorium()),
        entry ("back-seat.ekkora", "Back Seat", "eq", "weird", 0.38, backSeat()),
        entry ("bedroom.ekkora", "Bedroom", "reverb", "standard", 0.61, bedroom()),
        entry ("classroom.ekkora", "Classroom", "reverb", "standard", 1.58, classroom()),
        entry ("concrete-stairwell.ekkora", "Concrete Stairwell", "reverb", "standard", 3.12, concreteStairwell()),
        entry ("dry-cleaner-s.ekkora", "Dry Cleaner's", "eq", "weird", 0.38, dryCleaners()),
        entry ("ice-cream-parlor.ekkora", "Ice Cream Parlor", "reverb", "weird", 0.81, iceCreamParlor()),
        entry ("kitchen-pantry.ekkora", "Kitchen Pantry", "eq", "weird", 0.36, kitchenPantry()),
        entry ("kitchen.ekkora", "Kitchen", "reverb", "standard", 0.97, kitchen()),
        entry ("laundromat.ekkora", "Laundromat", "delay", "weird", 2.21, laundromat()),
        entry ("living-room.ekkora", "Living Room", "reverb", "standard", 0.87, livingRoom()),
        entry ("long-hallway.ekkora", "Long Hallway", "reverb", "standard", 2.36, longHallway()),
        entry ("movie-theater.ekkora", "Movie Theater", "eq", "standard", 0.59, movieTheater()),
        entry ("park-street-platform.ekkora", "Park Street Platform", "reverb", "weird", 3.68, parkStreetPlatform()),
        entry ("red-line-train.ekkora", "Red Line Train", "delay", "weird", 2.48, redLineTrain()),
        entry ("school-gym.ekkora", "School Gym", "reverb", "standard", 3.29, schoolGym()),
        entry ("shower-stall.ekkora", "Shower Stall", "reverb", "weird", 1.68, showerStall()),
        entry ("tiled-bathroom.ekkora", "Tiled Bathroom", "reverb", "standard", 2.99, tiledBathroom()),
        entry ("two-car-garage.ekkora", "Two-Car Garage", "delay", "standard", 2.40, twoCarGarage()),
        entry ("wine-bar.ekkora", "Wine Bar", "reverb", "standard", 0.95, wineBar()),
    };
    return rooms;
}

} // namespace roomsynth
