// Empty marker components: scenes attach them to objects; no code looks them up.
#pragma once

#include "platform/core/Component.h"

class Entity : public dressup::Component {};
class EntityParams : public dressup::Component {};
class Buffer : public dressup::Component {};
