#pragma once

// A plant model for vmm_add_plant(): the machine that a program drives, built into an FMI 2.0
// Co-Simulation unit. Derive from vmm::Plant, declare each variable in the constructor with its
// name, causality and start value, write step(), and name the class once with VMM_PLANT:
//
//   class Motor : public vmm::Plant {
//    public:
//     Motor() {
//       input("torque", torque_, 0.0);
//       output("speed", speed_, 0.0);
//       parameter("inertia", inertia_, 0.002);
//     }
//     void step(double dt) override { speed_ += torque_ / inertia_ * dt; }
//    private:
//     double torque_, speed_, inertia_;
//   };
//   VMM_PLANT(Motor)
//
// A variable is a member of type double (Real), int (Integer) or bool (Boolean); the unit reads
// and writes it in place, so it keeps the value step() left in it. The order of the declarations
// is the order of the unit's variables.

#include <memory>
#include <string>
#include <vector>

namespace vmm {

class Plant {
 public:
  enum class Causality { parameter, input, output, local };
  enum class Type { real, integer, boolean };
  struct Variable {
    std::string name;
    Causality causality;
    Type type;
    void* place;  // a double, int or bool, after type
    double start;
    std::string description;
  };

  Plant() = default;
  Plant(const Plant&) = delete;
  Plant& operator=(const Plant&) = delete;
  virtual ~Plant() = default;

  // After the parameters and the inputs' start values are set, before the first step.
  virtual void initialize() {}
  // Advances the model by dt seconds from the inputs set for this step.
  virtual void step(double dt) = 0;

  const std::vector<Variable>& variables() const { return variables_; }

 protected:
  // Each sets the member to its start value and makes it a variable of the unit.
  void parameter(const char* name, double& place, double start, const char* description = "") {
    add(name, Causality::parameter, Type::real, &place, start, description);
    place = start;
  }
  void parameter(const char* name, int& place, int start, const char* description = "") {
    add(name, Causality::parameter, Type::integer, &place, start, description);
    place = start;
  }
  void parameter(const char* name, bool& place, bool start, const char* description = "") {
    add(name, Causality::parameter, Type::boolean, &place, start ? 1 : 0, description);
    place = start;
  }
  void input(const char* name, double& place, double start, const char* description = "") {
    add(name, Causality::input, Type::real, &place, start, description);
    place = start;
  }
  void input(const char* name, int& place, int start, const char* description = "") {
    add(name, Causality::input, Type::integer, &place, start, description);
    place = start;
  }
  void input(const char* name, bool& place, bool start, const char* description = "") {
    add(name, Causality::input, Type::boolean, &place, start ? 1 : 0, description);
    place = start;
  }
  void output(const char* name, double& place, double start, const char* description = "") {
    add(name, Causality::output, Type::real, &place, start, description);
    place = start;
  }
  void output(const char* name, int& place, int start, const char* description = "") {
    add(name, Causality::output, Type::integer, &place, start, description);
    place = start;
  }
  void output(const char* name, bool& place, bool start, const char* description = "") {
    add(name, Causality::output, Type::boolean, &place, start ? 1 : 0, description);
    place = start;
  }
  void local(const char* name, double& place, double start, const char* description = "") {
    add(name, Causality::local, Type::real, &place, start, description);
    place = start;
  }
  void local(const char* name, int& place, int start, const char* description = "") {
    add(name, Causality::local, Type::integer, &place, start, description);
    place = start;
  }
  void local(const char* name, bool& place, bool start, const char* description = "") {
    add(name, Causality::local, Type::boolean, &place, start ? 1 : 0, description);
    place = start;
  }

 private:
  void add(const char* name, Causality causality, Type type, void* place, double start,
           const char* description) {
    variables_.push_back(Variable{name, causality, type, place, start, description});
  }

  std::vector<Variable> variables_;
};

// Made by VMM_PLANT: the unit's one model, made anew for each instance.
std::unique_ptr<Plant> makePlant();

}  // namespace vmm

#define VMM_PLANT(Type) \
  std::unique_ptr<vmm::Plant> vmm::makePlant() { return std::make_unique<Type>(); }
