#pragma once
// The service code of the chosen server: set from the login answer, read everywhere. Data that
// differs between services (the charm and mall tables) is chosen by it.
extern int ServiceCode;
