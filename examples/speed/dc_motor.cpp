// A DC motor and its load for the speed controller's closed loop: torque in, speed out, first
// order. J dw/dt = torque - b w - load, with the load torque stepping on at loadTime.
#include <vmm/plant.h>

namespace {

class DcMotor : public vmm::Plant {
 public:
  DcMotor() {
    input("torque", torque_, 0.0, "the motor's torque in N m");
    output("speed", speed_, 0.0, "the shaft's speed in rad/s");
    output("loadTorque", load_, 0.0, "the load torque applied now, in N m");
    parameter("inertia", inertia_, 0.002, "J in kg m^2");
    parameter("friction", friction_, 0.001, "viscous friction b in N m s/rad");
    parameter("loadStep", loadStep_, 0.1, "the load torque's step in N m");
    parameter("loadTime", loadTime_, 2.0, "when the load steps on, in s");
  }

  void step(double dt) override {
    load_ = time_ >= loadTime_ ? loadStep_ : 0.0;
    // Explicit Euler: dt (the cycle, 1 ms) is far below J/b (2 s).
    speed_ += (torque_ - friction_ * speed_ - load_) / inertia_ * dt;
    time_ += dt;
  }

 private:
  double torque_, speed_, load_, inertia_, friction_, loadStep_, loadTime_;
  double time_ = 0;
};

}  // namespace

VMM_PLANT(DcMotor)
